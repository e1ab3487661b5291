// The gases of a cylinder stock (load by item and unit set, add from the picker, edits,
// delete with the right, save of the whole list) and the gas types with their ADR data.
#include "classes/ortak.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "pages/nivro/tup_gaz_islem/tup_gaz_kullanim/tupgazkullanimpage.h"
#include "pages/nivro/tup_kimlik_karti/gaz_cinsleri/gazcinsleripage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "tupfixture.h"
#include "ui/qwinputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
// These paths carry the /api prefix because the tests hand them straight to setDefault and
// requestsTo of the REST double; the helpers of TupOrtami that add the prefix themselves are not
// used for requests here.
const QString kTgkGetir = QStringLiteral("/api/TupKimlikKarti/TupGazKullanimGetirTupStokID");
const QString kTgkKaydet = QStringLiteral("/api/TupKimlikKarti/TupGazKullanimEkleGuncelle");
const QString kTgkSil = QStringLiteral("/api/TupKimlikKarti/TupGazKullanimSil");
const QString kTgkAdr = QStringLiteral("/api/TupKimlikKarti/AdrBilgileri");
const QString kTgkAdrKaydet = QStringLiteral("/api/TupKimlikKarti/AdrEkleGuncelle");

// Wraps a payload in the server's envelope. The tests use code 1 as accepted and code 2 as
// refused; without a payload SonucJSON is null, which is enough for the save and delete replies.
RestReply tgkCevap(int kod, const Json &veri = nullptr) { return RestReply::json(Json{{"Sonuc", kod}, {"SonucMesaji", ""}, {"SonucJSON", veri}}); }

// The unit references follow TupOrtami::urun, which gives item ref the unit row ref * 10: stock
// 1901 has 19010 and gas 1911 has 19110. The amount of 6.5 differs from the 1 a new row starts
// with, so loaded and added rows can be told apart.
Json tgkSunucuSatiri(int id, const char *gaz)
{
    return Json{{"ID", id},           {"TUP_STOK_ID", 1901},     {"TUP_BIRIM_SET_ID", 19010}, {"GAZ_BIRIM_SET_ID", 19110},
                {"GAZ_STOK_ADI", gaz}, {"GAZ_MBD_ADI", "Adet"},  {"KULLANIM_MIKTARI", 6.5},   {"GAZ_DONUSUM1", 1.0},
                {"GAZ_DONUSUM2", 1.0}, {"LOGO_CARPANI_KULLAN", 1}, {"GAZ_BIRIM_BARKOD", "869"}};
}

// Types into the field through key events, as a user would, so the page's own edit handling runs.
// Fields of the same name repeat for each row, and sira picks one of them, counted from 0. An
// empty metin leaves the field cleared. A failed QVERIFY leaves only this helper: the test is
// marked failed but its next line still runs.
void tgkYaz(QWidget *kap, const char *alan, const QString &metin, int sira = 0)
{
    const QList<QwInputField *> l = kap->findChildren<QwInputField *>(QString::fromLatin1(alan));
    QVERIFY(l.size() > sira);
    QLineEdit *e = l[sira]->lineEdit();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    if (!metin.isEmpty())
        QTest::keyClicks(e, metin);
}
} // namespace

// Each test gets its own machine and default replies from init, and cleanup shuts the machine down
// again. A test pushes a page, drives its coroutines with waitFor, then checks the rows, the
// recorded dialogs and the requests the double received. Whether the page closed is read from the
// push task, which becomes ready at that moment.
class TupGazKullanimTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The page pushed over a first page, so that it can close; waits for its load.
    TupGazKullanimPage *ac(const Json &arguman, std::optional<QCoro::Task<Json>> &acik)
    {
        auto *kok = new QWidget;
        m.goster(kok);
        auto *p = new TupGazKullanimPage(arguman);
        // The spy exists before the push, so a load that finishes during the push is counted too;
        // bekle accepts a signal that came already.
        QSignalSpy y(p, &TupGazKullanimPage::yuklendi);
        // The task is kept in the caller's optional so that it outlives this helper; the caller
        // watches it to see whether the page has closed.
        acik.emplace(Ortak::navPush(kok, p));
        if (!bekle(y))
            return nullptr;
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(QCoro::waitFor(BllViewStokKarti().createStokKartiView(true)));
        QVERIFY(SunucuMakinesi::put("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) > 0);
        QVERIFY(TupOrtami::urun(1901, "Oksijen Tüpü 40 L", "TUP"));
        QVERIFY(TupOrtami::urun(1911, "Oksijen Gazı", "GAZ"));
        // These accepting replies hold until a test sets another default for the same path, which
        // several do halfway through to switch between refusal and success.
        m.sv->setDefault(kTgkGetir, tgkCevap(1, Json::array({tgkSunucuSatiri(1, "Oksijen Gazı")})));
        m.sv->setDefault(kTgkKaydet, tgkCevap(1));
        m.sv->setDefault(kTgkSil, tgkCevap(1));
    }
    void cleanup() { m.kapat(); }

    void stokYoksaKapanir()
    {
        QevTestDialogService dialogs;
        std::optional<QCoro::Task<Json>> acik;
        // The load signal must come even when the stock is not found, otherwise ac would return
        // null here. Only the pointer's being set is checked, since the page is about to close.
        QVERIFY(ac(Json{{"TUP_STOK_ID", 777}}, acik));
        QTRY_VERIFY(acik->isReady());
        const auto n = dialogs.cagrilar(QStringLiteral("snackBar"));
        QCOMPARE(n.size(), size_t(1));
        QCOMPARE(n[0].baslik, QString::fromUtf8("Uyarı"));
        QCOMPARE(n[0].metin, QString::fromUtf8("İlgili tüpün Stok Kartı local' de bulunamadı."));
        QCOMPARE(n[0].sure, 1000);
        // The local lookup comes first: without a stock card the gases are not asked of the server
        // at all.
        QVERIFY(m.sv->requestsTo(kTgkGetir).isEmpty());
    }

    // Load (the unit set not the item's: by the item alone), add, edit, save.
    void ekleDuzenleKaydet()
    {
        QevTestDialogService dialogs;
        std::optional<QCoro::Task<Json>> acik;
        TupGazKullanimPage *p = ac(Json{{"TUP_STOK_ID", 1901}, {"TUP_STOK_BIRIM_SET_ID", 99}}, acik);
        QVERIFY(p);
        QCOMPARE(m.sv->requestsTo(kTgkGetir)[0].field(QStringLiteral("tup_stok_id")), QStringLiteral("1901"));
        // 19010 is 1901 * 10, the item's only unit row, found although the unit set 99 asked for
        // does not match the item's 40.
        QCOMPARE(p->tupStok()["ITEMUNIT_LOGICALREF"], Json(19010));
        QCOMPARE(p->satirlar().size(), size_t(1));
        // Without the right there is no delete button.
        QVERIFY(!p->findChild<QToolButton *>(QStringLiteral("silDugmesi")));
        // The picker offers the gases; its item view row becomes a new row.
        RepositoryGetAllArgs a;
        a.entity = Json{{"LOGICALREF", 1911}};
        Json gaz = BllViewStokKarti().getAll(a).valueOr(Rows{}).front();
        // With this name blank the new row must still show ADET, so the page has to take the unit
        // name from elsewhere when UNITLINE_NAME is empty.
        gaz["UNITLINE_NAME"] = "";
        // The answer is set before the call because waitFor does not return until the picker has
        // been answered. It serves one dialog only: the second picker call below gets no choice.
        dialogs.cevapla(gaz);
        QCoro::waitFor(p->gazKullanimOraniSecModal());
        const auto sayfa = dialogs.cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfa.back().baslik, QStringLiteral("StokListePage"));
        QCOMPARE(p->satirlar().size(), size_t(2));
        // This is a reference into the page's own list, so it is read before the next picker call,
        // which could make the list grow.
        const Json &yeni = p->satirlar()[1];
        // ID -1 marks a row the server does not know yet; it is sent unchanged when the list is
        // saved.
        QCOMPARE(yeni["ID"], Json(-1));
        QCOMPARE(yeni["TUP_BIRIM_SET_ID"], Json(19010));
        QCOMPARE(yeni["GAZ_BIRIM_SET_ID"], Json(19110));
        QCOMPARE(yeni["GAZ_MBD_ADI"], Json("ADET"));
        for (const char *k : {"KULLANIM_MIKTARI", "LOGO_CARPANI_KULLAN", "GAZ_DONUSUM1", "GAZ_DONUSUM2"})
            QCOMPARE(yeni[k], Json(1));
        // No choice adds nothing.
        QCoro::waitFor(p->gazKullanimOraniSecModal());
        QCOMPARE(p->satirlar().size(), size_t(2));
        // Edits: a cleared field is 0, a comma is a decimal point, the flag 0.
        tgkYaz(p, "KULLANIM_MIKTARI", QString(), 0);
        // Index 1 is the field of the added row, while the line before cleared the amount of the
        // loaded row at index 0.
        tgkYaz(p, "GAZ_DONUSUM1", QStringLiteral("2,5"), 1);
        // The added row starts with the flag at 1, so one press has to bring it to 0. The press
        // helper must return an empty text.
        QCOMPARE(Basma::bas(p->findChildren<QCheckBox *>(QStringLiteral("erpCarpani"))[1]), QString());
        QCOMPARE(p->satirlar()[0]["KULLANIM_MIKTARI"], Json(0.0));
        QCOMPARE(p->satirlar()[1]["GAZ_DONUSUM1"], Json(2.5));
        QCOMPARE(p->satirlar()[1]["LOGO_CARPANI_KULLAN"], Json(0));
        // A refused save keeps the page and its edits.
        m.sv->setDefault(kTgkKaydet, tgkCevap(2));
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("Bir Hata Oluştu"));
        // The page must still be open here, because the second save below sends the same edits
        // again.
        QVERIFY(!acik->isReady());
        m.sv->setDefault(kTgkKaydet, tgkCevap(1));
        QCoro::waitFor(p->kaydet());
        // The refused attempt was recorded as well, so the last request is the one to read. The
        // whole list travels as JSON text in one form field.
        const Json liste = Json::parse(m.sv->requestsTo(kTgkKaydet).back().field(QStringLiteral("tgk_list")).toStdString());
        QCOMPARE(liste.size(), size_t(2));
        // The barcode was never edited; it has to come back from the loaded row untouched.
        QCOMPARE(liste[0]["GAZ_BIRIM_BARKOD"], Json("869"));
        QCOMPARE(liste[1]["ID"], Json(-1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("İşlem Başarılı"));
        QTRY_VERIFY(acik->isReady());
    }

    void silme()
    {
        // The right is given before the page is made, as the delete button is looked for as soon
        // as the load is done.
        QVERIFY(kullanici(1, Json{{"TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN", 1}}));
        QevTestDialogService dialogs;
        std::optional<QCoro::Task<Json>> acik;
        TupGazKullanimPage *p = ac(Json{{"TUP_STOK_ID", 1901}, {"TUP_STOK_BIRIM_SET_ID", 40}}, acik);
        QVERIFY(p);
        QVERIFY(p->findChild<QToolButton *>(QStringLiteral("silDugmesi")));
        // "No": nothing sent.
        dialogs.cevapla(false);
        QCoro::waitFor(p->gazKullanimSil(0));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Seçilen gaz kullanım detayı silinecektir. İşleme devam etmek istiyor musunuz?"));
        QVERIFY(m.sv->requestsTo(kTgkSil).isEmpty());
        // Refused: the row stays.
        m.sv->setDefault(kTgkSil, tgkCevap(2));
        dialogs.cevapla(true);
        QCoro::waitFor(p->gazKullanimSil(0));
        QCOMPARE(p->satirlar().size(), size_t(1));
        const auto n = dialogs.cagrilar(QStringLiteral("snackBar")).back();
        QCOMPARE(n.metin, QString::fromUtf8("İşlem Sırasında Bir Hata Meydana Geldi!"));
        QCOMPARE(n.sure, 2000);
        // A row added here and never saved is still asked of the server.
        p->satirlar().push_back(TupGazKullanimPage::yeniSatir(p->tupStok(), Json{{"NAME", "Argon"}, {"UNITLINE_NAME", "KG"}}));
        m.sv->setDefault(kTgkSil, tgkCevap(1));
        dialogs.cevapla(true);
        QCoro::waitFor(p->gazKullanimSil(1));
        // The row goes to the server whole, as JSON text, and its ID of -1 shows that it had never
        // been saved. Only after the accepting reply does it leave the list.
        QCOMPARE(Json::parse(m.sv->requestsTo(kTgkSil).back().field(QStringLiteral("tgk")).toStdString())["ID"], Json(-1));
        QCOMPARE(p->satirlar().size(), size_t(1));
        QCOMPARE(p->satirlar()[0]["ID"], Json(1));
    }

    void yuklemeBasarisiz()
    {
        QevTestDialogService dialogs;
        // A bare JSON string has no envelope, so no result code can be read from it. The page
        // still reports its load as finished, shows one alert and stays open with no rows, unlike
        // the case of a missing stock card, where it closes.
        m.sv->setDefault(kTgkGetir, RestReply::json(Json("bozuk")));
        std::optional<QCoro::Task<Json>> acik;
        TupGazKullanimPage *p = ac(Json{{"TUP_STOK_ID", 1901}}, acik);
        QVERIFY(p);
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(p->satirlar().empty());
        QVERIFY(!acik->isReady());
    }

    // The gas types: main-unit rows of special code GAZ, grouped; the picker closes with
    // the entry; the list opens the ADR editor.
    void gazCinsleri()
    {
        QevTestDialogService dialogs;
        QVERIFY(TupOrtami::urun(1912, "Karbondioksit Gazı", "GAZ"));
        QVERIFY(TupOrtami::urun(1913, "Argon Gazı", "GAZ"));
        // An item of another unit that is not the main unit does not show.
        QVERIFY(SunucuMakinesi::put("M_UNITSETL", Json{{"LOGICALREF", 2}, {"CODE", "KG"}, {"NAME", "KG"}, {"MAINUNIT", 0}}) > 0);
        // Argon now has two unit rows, but the second belongs to a unit with MAINUNIT 0, so its
        // group must still count one detail.
        QVERIFY(SunucuMakinesi::put("M_ITEM_UNIT", Json{{"LOGICALREF", 19131}, {"ITEMREF", 1913}, {"UNITLINEREF", 2}, {"CONVFACT1", 1}, {"CONVFACT2", 1}}) > 0);
        auto *liste = new GazCinsleriPage(0);
        m.goster(liste);
        QStringList adlar;
        for (const Json &g : liste->girdiler())
            adlar << QevAlan::duzMetin(g["NAME"]) + QLatin1Char('/') + QString::number(g["DETAYLAR"].size());
        // The number after the slash is the size of the group. The order is that of the item
        // references 1911, 1912, 1913 and not alphabetical; cylinder 1901 is absent because its
        // special code is TUP.
        QCOMPARE(adlar, (QStringList{QString::fromUtf8("Oksijen Gazı/1"), QString::fromUtf8("Karbondioksit Gazı/1"), QString::fromUtf8("Argon Gazı/1")}));
        QCOMPARE(liste->findChild<QLabel *>(QStringLiteral("kalan"))->text(), Ortak::formatMoney(0.0));
        liste->stokAra(QStringLiteral("argon"));
        QCOMPARE(liste->girdiler().size(), size_t(1));
        QCoro::waitFor(liste->sec(0));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("AdrYonetimPage"));

        auto *kok = new QWidget;
        m.goster(kok);
        // With deger 1 the page acts as a picker and closes with the chosen entry, whereas the
        // list made above with 0 opens the ADR page instead.
        auto *secici = qobject_cast<GazCinsleriPage *>(GazCinsleriPage::argumanlardan(Json{{"deger", 1}}));
        auto secim = Ortak::navPush(kok, secici);
        QCoro::waitFor(secici->sec(1));
        QTRY_VERIFY(secim.isReady());
        const Json gaz = QCoro::waitFor(std::move(secim));
        // Index 1 is the second group, item 1912. The reference comes back as text, not as a
        // number, and the comparison is strict about that.
        QCOMPARE(gaz["LOGICALREF"], Json("1912"));
    }

    void adr()
    {
        QevTestDialogService dialogs;
        const Json kayit{{"UN_NUMARASI", "1072"}, {"SINIFI", "2"}, {"ETIKETLER", "2.2"}, {"PAKETLEME_GRUBU", ""},
                         {"TUNEL_KISITLAMA_KODU", "E"}, {"SINIFLANDIRMA_KODU", "1O"}, {"SANBAK_GAZ_ID", "17"}};
        m.sv->setDefault(kTgkAdr, tgkCevap(1, kayit));
        m.sv->setDefault(kTgkAdrKaydet, tgkCevap(2));
        auto *kok = new QWidget;
        m.goster(kok);
        auto *p = new AdrYonetimPage(Json{{"LOGICALREF", 1911}, {"NAME", "Oksijen Gazı"}});
        QSignalSpy y(p, &AdrYonetimPage::yuklendi);
        auto acik = Ortak::navPush(kok, p);
        QVERIFY(bekle(y));
        QCOMPARE(m.sv->requestsTo(kTgkAdr)[0].field(QStringLiteral("stok_id")), QStringLiteral("1911"));
        QVERIFY(p->findChild<QLabel *>(QStringLiteral("baslik"))->text().contains(QString::fromUtf8("ADR (Oksijen Gazı)")));
        QCOMPARE(p->alan("SANBAK_GAZ_ID")->text(), QStringLiteral("17"));
        // The blanks around the text are deliberate: the value must be sent exactly as typed,
        // without trimming.
        tgkYaz(p, "PAKETLEME_GRUBU", QStringLiteral(" II "));
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("Bir Hata Oluştu"));
        QVERIFY(!acik.isReady());
        m.sv->setDefault(kTgkAdrKaydet, tgkCevap(1));
        QCoro::waitFor(p->kaydet());
        const RestRequest r = m.sv->requestsTo(kTgkAdrKaydet).back();
        QCOMPARE(r.field(QStringLiteral("stok_id")), QStringLiteral("1911"));
        const Json gonderilen = Json::parse(r.field(QStringLiteral("items_content_json")).toStdString())["GAZ_EK_BILGI"];
        Json beklenen = kayit;
        beklenen["PAKETLEME_GRUBU"] = " II ";
        // The whole object is compared, so a field that was lost, added or changed in type would
        // fail the test just as a wrong value would.
        QCOMPARE(gonderilen, beklenen);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("İşlem Başarılı"));
        QTRY_VERIFY(acik.isReady());
    }
};

// The class is declared in a .cpp file, so the meta-object code for its Q_OBJECT comes from the
// .moc include that follows.
QEV_TEST_CLASS(TupGazKullanimTest)
#include "tupgazkullanimtest.moc"
