// The request slip editor: the header of a new slip, the lines of a listed slip and the
// total, the status and fulfilment switches, the line detail, the deletes and the
// confirmation, each against what goes to the server.
#include "talepfixture.h"
#include "basma.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"

#include "ui/qwbutton.h"
#include "ui/qwtextformfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace talep;

namespace {

// A line added in the editor (never on the server).
Json yeniSatir(qint64 urun, const Json &ekler = Json::object())
{
    // Built through the model, so the line has the model's full set of fields. LOGICALREF is not
    // set here, and the editor treats the result as a line of its own.
    M_TALEP_FIS_HAREKET s;
    s.set("ITEMREF", urun);
    s.set("UOMREF", 5);
    s.set("AMOUNT", 1.0);
    s.set("PRICE", 4.0);
    Json j = s.toJson();
    // Replaces or adds keys: {"AMOUNT", 2.0} takes the place of the 1.0 above. Without extras a
    // line is worth 1 x 4 = 4, which the totals below rely on.
    j.update(ekler);
    return j;
}

// Puts a line straight into the editor's state, past the screens a user would go through. The
// total is worked out before the redraw, so that the label and the table show the new line
// together. j must convert to a line, since the result of fromJson is dereferenced at once.
void satirKoy(TalepFisYonetimPage *p, const Json &j)
{
    p->durum().satirlar.push_back(*M_TALEP_FIS_HAREKET::fromJson(j));
    p->durum().fiyatHesapla();
    p->ciz();
}

QStringList anahtarlar(const Json &m)
{
    QStringList l;
    // The keys come in the order in which Json walks them, so comparing this list checks their
    // order as well as their names.
    for (const auto &[k, v] : m.items())
        l << QString::fromStdString(k);
    return l;
}

} // namespace

// Tests the editor in its two modes: m.editor() without arguments opens a new slip, with a header
// and lines it opens a listed one. Lines from the server come from sunucuSatiri and have a
// reference such as 55, while those from yeniSatir are local; whether a change makes a request
// depends on that difference. Answers for dialogs are set with cevapla before the action that
// opens them, and server replies with cevap before the request.
class TalepFisYonetimTest : public QObject
{
    Q_OBJECT
    TalepMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // kullanici is the stored user as JSON text and depo the SOURCEINDEX expected from it; a user
    // without WAREHOUSE_REF gives 0.
    void yeniFisBasligi_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<qint64>("depo");
        QTest::newRow("the user's warehouse") << R"({"ID":4,"WAREHOUSE_REF":2})" << qint64(2);
        QTest::newRow("a user without one") << R"({"ID":4})" << qint64(0);
    }
    // A new slip's header: the 31 keys in order, spelt as the server wants them; nothing
    // is read from the server.
    void yeniFisBasligi()
    {
        QFETCH(QString, kullanici);
        QFETCH(qint64, depo);
        // Stored before the editor is made, because the header is already filled when the editor
        // is handed over.
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("personel", kullanici)));
        TalepFisYonetimPage *p = m.editor();
        const Json &b = p->durum().baslik;
        QCOMPARE(anahtarlar(b),
                 (QStringList{"LOGICALREF", "FICHENO", "DATE_", "DOCODE", "STATUS", "SPECODE", "CYPHCODE", "SOURCEINDEX",
                              "BRANCH", "DEPARTMENT", "FACTORYNR", "SITEID", "RECSTATUS", "ORGLOGICREF", "WFSATUS",
                              "CAPIBLOCK_CREATEDBY", "CAPIBLOCK_CREADEDDATE", "CAPIBLOCK_CREATEDHOUR",
                              "CAPIBLOCK_CREATEDMIN", "CAPIBLOCK_CREATEDSEC", "CAPIBLOCK_MODIFIEDBY", "DEMANDTYPE",
                              "DEMANDREF", "PRINTCNT", "TEXTINC", "USERNO", "WFLOWCRDREF", "PROJECTREF", "PERREF",
                              "GUID", "NOTIFYCRDREF"}));
        QCOMPARE(b["LOGICALREF"], Json(-1));
        QCOMPARE(b["SOURCEINDEX"], Json(depo));
        QCOMPARE(b["CAPIBLOCK_CREATEDBY"], Json(1));
        QCOMPARE(b["USERNO"], Json(1));
        // Both fields must hold the same moment, so one reading of the clock has to serve for the
        // two.
        QCOMPARE(b["DATE_"], b["CAPIBLOCK_CREADEDDATE"]);
        QVERIFY(QevDateTime::fromIso(b["DATE_"].get<std::string>()).has_value());
        const QString guid = QevAlan::duzMetin(b, "GUID");
        // The GUID has to be filled and may take at most 15 characters.
        QVERIFY(!guid.isEmpty() && guid.size() <= 15);
        // A request that must not happen can't be waited for, so the event loop gets a short time
        // in which a stray one would appear.
        QTest::qWait(20);
        QVERIFY(m.istekler("/Belge/FisbazliTalepHareketleri").isEmpty());
        // Without lines the button for an empty list takes the place of the table.
        QVERIFY(p->bosListeButonu()->isVisible());
        QVERIFY(!p->tablo()->isVisible());
    }

    // A listed slip's lines come from the server, before a line added meanwhile; the
    // total counts a missing quantity as 1 and a missing price as 0.
    void listedenAcilisVeToplam()
    {
        // The 100 ms delay leaves time to add a local line before the server's lines arrive. The
        // second line has no quantity and the third no price, for the two defaults in the total.
        m.cevap("/Belge/FisbazliTalepHareketleri", zarf(1, Json::array({sunucuSatiri(55, 10, {{"AMOUNT", 3.0}, {"PRICE", 2.5}}),
                                                                         sunucuSatiri(56, 11, {{"AMOUNT", nullptr}, {"PRICE", 4.0}}),
                                                                         sunucuSatiri(57, 12, {{"PRICE", nullptr}})}))
                                                            .after(std::chrono::milliseconds(100)));
        auto *p = m.it(new TalepFisYonetimPage(fisSatiri(12)));
        satirKoy(p, yeniSatir(13, {{"AMOUNT", 2.0}, {"PRICE", 1.0}}));
        QVERIFY(m.bekle([&] { return p->durum().satirlar.size() == 4; }));
        QCOMPARE(m.istekler("/Belge/FisbazliTalepHareketleri")[0].fieldNames(), QStringList{"fisID"});
        QCOMPARE(m.istekler("/Belge/FisbazliTalepHareketleri")[0].field("fisID"), QStringLiteral("12"));
        // The server's three lines stand in front and the line added earlier moves to the end, at
        // index 3.
        QCOMPARE(p->durum().satirlar[0].getInt("LOGICALREF"), qint64(55));
        QCOMPARE(p->durum().satirlar[3].getInt("ITEMREF"), qint64(13));
        // 3 x 2.5 = 7.5, then 1 x 4 = 4 for the missing quantity, 0 for the missing price and 2 x
        // 1 = 2 for the local line, 13.5 in all.
        QCOMPARE(p->durum().toplam, 3 * 2.5 + 1 * 4.0 + 0 + 2.0);
        QCOMPARE(p->toplamEtiketi()->text(), Ortak::formatMoney(13.5));
        QCOMPARE(p->tablo()->rows()->size(), size_t(4));
        QVERIFY(p->tablo()->isVisible());
        QCOMPARE(QevAlan::duzMetin(p->durum().baslik, "FICHENO"), QStringLiteral("TLP12"));
        // The panel's fields are filled from the header of the listed slip.
        QCOMPARE(p->panelAlani("SPECODE")->text(), QStringLiteral("OK"));
    }

    // once is the value the line starts with and sonra the one after the press. Status goes
    // between 0 and 1, fulfilment type between 0 and 2; 4 and 1 are values outside those pairs.
    void degisimler_data()
    {
        QTest::addColumn<QString>("baslik"); // the column pressed
        QTest::addColumn<QString>("alan");
        QTest::addColumn<int>("once");
        QTest::addColumn<int>("sonra"); // -1: unchanged, with the alert
        QTest::newRow("Öneri to Onaylandı") << "Durum" << "STATUS" << 0 << 1;
        QTest::newRow("Onaylandı to Öneri") << "Durum" << "STATUS" << 1 << 0;
        QTest::newRow("İptal") << "Durum" << "STATUS" << 4 << -1;
        QTest::newRow("Satınalma to Ambar transferi") << "Karşılama Türü" << "MEETTYPE" << 0 << 2;
        QTest::newRow("Ambar transferi to Satınalma") << "Karşılama Türü" << "MEETTYPE" << 2 << 0;
        QTest::newRow("an unknown type") << "Karşılama Türü" << "MEETTYPE" << 1 << -1;
    }
    // The badge and the type button switch between their two values only; a new slip
    // sends nothing.
    void degisimler()
    {
        QFETCH(QString, baslik);
        QFETCH(QString, alan);
        QFETCH(int, once);
        QFETCH(int, sonra);
        TalepFisYonetimPage *p = m.editor();
        satirKoy(p, yeniSatir(10, {{alan.toStdString(), once}}));
        satirKoy(p, yeniSatir(11));
        // Presses the cell of the first line under the column with this heading.
        QVERIFY(TalepMakinesi::hucreyeBas(p->tablo(), 0, baslik));
        const std::string k = alan.toStdString();
        if (sonra >= 0) {
            QVERIFY(m.bekle([&] { return p->durum().satirlar[0].getInt(k) == sonra; }));
            QVERIFY(m.cagrilar("alert").empty());
        } else {
            QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
            QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
            // The two columns have their own texts, so the alert also shows which of the two
            // switches refused.
            QCOMPARE(m.cagrilar("alert")[0].metin,
                     alan == QLatin1String("STATUS")
                         ? QStringLiteral("Talep durumunu güncellemeniz için öneri veya onaylandı durumunda olması gerekmektedir.")
                         : QStringLiteral("Karşılama türünü güncellemeniz için ambar transferi veya satınalma durumunda olması gerekmektedir."));
            QCOMPARE(p->durum().satirlar[0].getInt(k), qint64(once));
        }
        // The press on a badge or type button must not count as a press on the row as well, which
        // would open the line detail.
        QVERIFY(m.cagrilar("page").empty());
        QVERIFY(m.istekler("/Belge/TalepHareketGuncelle").isEmpty());
    }

    void sunucuSatiriGuncelleme_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::newRow("taken") << 1;
        QTest::newRow("refused") << 99;
    }
    // A line of the server is switched there first; a refusal keeps the line and says so.
    // A line added since the slip opened changes here only.
    void sunucuSatiriGuncelleme()
    {
        QFETCH(int, sonuc);
        TalepFisYonetimPage *p = m.editor(fisSatiri(12), Json::array({sunucuSatiri(55, 10)}));
        satirKoy(p, yeniSatir(11));
        m.cevap("/Belge/TalepHareketGuncelle", zarf(sonuc));
        // The badge pressed where it is drawn.
        QTableView *v = p->tablo()->govde();
        QwButton *rozet = TabloTiklama::kontrol<QwButton>(v, 0, 0, QStringLiteral("durumRozeti"));
        QVERIFY(rozet);
        QCOMPARE(rozet->text(), QStringLiteral("Öneri"));
        TabloTiklama::kontroleTikla(v, rozet);
        // The request is recorded when it is sent, before its reply has been handled, so the line
        // and the alerts are waited for separately below.
        QTRY_COMPARE(m.istekler("/Belge/TalepHareketGuncelle").size(), 1);
        // The reply handled: the line switched, or the refusal said.
        QTRY_COMPARE(p->durum().satirlar[0].getInt("STATUS"), qint64(sonuc == 1 ? 1 : 0));
        // In the refused case the status is 0 before and after, so the alert is what shows that
        // the reply has been handled.
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(sonuc == 1 ? 0 : 1));
        const auto istekler = m.istekler("/Belge/TalepHareketGuncelle");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].fieldNames(), QStringList{"talepHareket"});
        // The request carries the whole line of 79 fields with the new status already in it. In
        // the refused case it says 1 while the line on the screen stays 0, so the change is sent
        // from a copy.
        const Json giden = Json::parse(istekler[0].field("talepHareket").toStdString());
        QCOMPARE(giden.size(), size_t(79));
        QCOMPARE(giden["LOGICALREF"], Json(55));
        QCOMPARE(giden["STATUS"], Json(1));
        QCOMPARE(p->durum().satirlar[0].getInt("STATUS"), qint64(sonuc == 1 ? 1 : 0));
        // The line as drawn: the new status, or the old one back.
        QTRY_COMPARE(TabloTiklama::kontrolMetni<QwButton>(p->tablo()->govde(), 0, 0, QStringLiteral("durumRozeti")),
                     sonuc == 1 ? QStringLiteral("Onaylandı") : QStringLiteral("Öneri"));
        if (sonuc != 1)
            QCOMPARE(m.cagrilar("alert")[0].metin, kHata);

        // The handler is run directly on the local line. The request count stays at 1, the one
        // from the badge.
        runTask(p->karsilamaTuruDegistir(p->durum().satirlar[1].toJson()));
        QCOMPARE(p->durum().satirlar[1].getInt("MEETTYPE"), qint64(0));
        QCOMPARE(m.istekler("/Belge/TalepHareketGuncelle").size(), 1);
    }

    // The line detail works on a copy: what it returns replaces the line (found by its
    // reference, or by GUID for a line of this screen); closed without it nothing changes.
    void kalemDetay()
    {
        TalepFisYonetimPage *p = m.editor(fisSatiri(12), Json::array({sunucuSatiri(55, 10)}));
        // The two local lines have the same item and differ in their GUID, so a match by item
        // would be ambiguous.
        satirKoy(p, yeniSatir(11, {{"GUID", "YEREL-1"}}));
        satirKoy(p, yeniSatir(11, {{"GUID", "YEREL-2"}}));
        Json donen = p->durum().satirlar[2].toJson();
        donen["AMOUNT"] = 7.0;
        donen["STATUS"] = 4;
        m.dialogs->cevapla(donen);
        // The click goes to the middle of column 2 in the third line, past the badge and type
        // columns, so it opens the detail.
        QTest::mouseClick(p->tablo()->govde()->viewport(), Qt::LeftButton, {},
                          p->tablo()->govde()->visualRect(p->tablo()->govde()->model()->index(2, 2)).center());
        QVERIFY(m.bekle([&] { return p->durum().satirlar[2].getReal("AMOUNT") == 7.0; }));
        const auto sayfalar = m.cagrilar("page");
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("TalepFisKalemDetayPage"));
        QCOMPARE(p->durum().satirlar[2].getInt("STATUS"), qint64(4));
        // The twin line with the other GUID keeps its quantity.
        QCOMPARE(p->durum().satirlar[1].getReal("AMOUNT"), 1.0);
        // The server's line counts 20, the first local one 4 and the changed one 7 x 4 = 28,
        // together 52.
        QCOMPARE(p->durum().toplam, 20.0 + 4.0 + 28.0);

        Json uzak = p->durum().satirlar[0].toJson();
        // The GUID no longer matches while reference 55 does, so the new price can arrive only if
        // the line is found by its reference.
        uzak["GUID"] = "baska";
        uzak["PRICE"] = 1.0;
        m.dialogs->cevapla(uzak);
        runTask(p->kalemDetay(p->durum().satirlar[0].toJson()));
        QCOMPARE(p->durum().satirlar[0].getReal("PRICE"), 1.0);

        // No answer is set this time, so the detail closes without a line and the old one stays.
        runTask(p->kalemDetay(p->durum().satirlar[1].toJson()));
        QCOMPARE(p->durum().satirlar[1].getReal("AMOUNT"), 1.0);
        // A changed detail stays in the editor, even for the line that came from the server.
        QVERIFY(m.istekler("/Belge/TalepHareketGuncelle").isEmpty());
    }

    // Deleting asks first and removes the one line, also where another line has the same
    // item and unit; only a line of the server is deleted there, and only when it took it.
    void tekSatirSil()
    {
        // The three lines share item 10, so the right one can be picked only by its reference or
        // its GUID.
        TalepFisYonetimPage *p =
            m.editor(fisSatiri(12), Json::array({sunucuSatiri(55, 10), sunucuSatiri(56, 10)}));
        satirKoy(p, yeniSatir(10, {{"GUID", "YEREL-1"}}));
        m.cevap("/Belge/TalepFisHareketSil", zarf(1));

        // The refusal of the question comes first: the line stays, and the text and title of the
        // question are checked.
        m.dialogs->cevapla(false);
        runTask(p->detaySil(p->durum().satirlar[0].toJson()));
        QCOMPARE(p->durum().satirlar.size(), size_t(3));
        QCOMPARE(m.cagrilar("alert")[0].metin, kSilmeSorusu);
        QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));

        m.dialogs->cevapla(true);
        QVERIFY(TalepMakinesi::hucreyeBas(p->tablo(), 0, QStringLiteral("Sil")));
        QVERIFY(m.bekle([&] { return p->durum().satirlar.size() == 2; }));
        auto istekler = m.istekler("/Belge/TalepFisHareketSil");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"fisID", "hareketID"}));
        // A single line is deleted with fisID at -1 and its own reference in hareketID, here 55.
        QCOMPARE(istekler[0].field("fisID"), QStringLiteral("-1"));
        QCOMPARE(istekler[0].field("hareketID"), QStringLiteral("55"));
        QCOMPARE(p->durum().satirlar[0].getInt("LOGICALREF"), qint64(56));

        // A line of this screen goes without a call.
        m.dialogs->cevapla(true);
        runTask(p->detaySil(p->durum().satirlar[1].toJson()));
        QCOMPARE(p->durum().satirlar.size(), size_t(1));
        QCOMPARE(m.istekler("/Belge/TalepFisHareketSil").size(), 1);

        m.cevap("/Belge/TalepFisHareketSil", zarf(99));
        m.dialogs->cevapla(true);
        runTask(p->detaySil(p->durum().satirlar[0].toJson()));
        QCOMPARE(p->durum().satirlar.size(), size_t(1));
        QCOMPARE(m.cagrilar("alert").back().metin, kHata);
        QCOMPARE(p->durum().toplam, 20.0);
    }

    // The badge, the type button and the delete button take the keys: Space on each does
    // what its press does, Tab goes from one to the next.
    void satirDugmeleriKlavyeyle()
    {
        TalepFisYonetimPage *p = m.editor();
        // Both values are set explicitly, so one Space on each button has a known result: status 0
        // to 1 and type 0 to 2.
        satirKoy(p, yeniSatir(10, {{"STATUS", 0}, {"MEETTYPE", 0}, {"GUID", "YEREL-1"}}));
        satirKoy(p, yeniSatir(11, {{"GUID", "YEREL-2"}}));
        QTableView *v = p->tablo()->govde();
        QwButton *rozet = TabloTiklama::kontrol<QwButton>(v, 0, 0, QStringLiteral("durumRozeti"));
        QVERIFY(rozet);
        // The focus is given directly with the reason Tab would have, and Space then goes to the
        // focused button as a key.
        rozet->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rozet, Qt::Key_Space);
        QVERIFY(m.bekle([&] { return p->durum().satirlar[0].getInt("STATUS") == 1; }));
        QTRY_COMPARE(TabloTiklama::kontrolMetni<QwButton>(p->tablo()->govde(), 0, 0, QStringLiteral("durumRozeti")),
                     QStringLiteral("Onaylandı"));
        // The type button is looked up after the badge's change has been drawn, so it belongs to
        // the redrawn row.
        QwButton *tur = TabloTiklama::kontrol<QwButton>(v, 0, 1, QStringLiteral("karsilamaTuruButonu"));
        QVERIFY(tur);
        tur->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tur, Qt::Key_Space);
        QVERIFY(m.bekle([&] { return p->durum().satirlar[0].getInt("MEETTYPE") == 2; }));
        // The delete button of the second line, pressed where it is drawn, asks first.
        m.dialogs->cevapla(true);
        // Column 9 is searched by type alone, without an object name, so the text is checked to
        // make sure this is the delete button.
        QwButton *sil = TabloTiklama::kontrol<QwButton>(v, 1, 9);
        QVERIFY(sil);
        QCOMPARE(sil->text(), QStringLiteral("Sil"));
        TabloTiklama::kontroleTikla(v, sil);
        QVERIFY(m.bekle([&] { return p->durum().satirlar.size() == 1; }));
        QCOMPARE(m.cagrilar("alert").back().metin, kSilmeSorusu);
        // The second line was deleted, so the first must be the one left; a wrong row index would
        // show here. Both are local, hence no request.
        QCOMPARE(p->durum().satirlar[0].getQString("GUID"), QStringLiteral("YEREL-1"));
        QVERIFY(m.istekler("/Belge/TalepFisHareketSil").isEmpty());
    }

    // kalan is the number of lines left out of two. A refusal leaves both, also the local line
    // that the server never had.
    void tumunuSil_data()
    {
        QTest::addColumn<bool>("sunucuda");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<int>("kalan");
        QTest::newRow("a slip of the server") << true << 1 << 0;
        QTest::newRow("refused") << true << 2 << 2;
        QTest::newRow("a new slip") << false << 1 << 0;
    }
    void tumunuSil()
    {
        QFETCH(bool, sunucuda);
        QFETCH(int, sonuc);
        QFETCH(int, kalan);
        // Each case starts with two lines: 55 and a local one for the listed slip, two local ones
        // for the new slip.
        TalepFisYonetimPage *p = sunucuda ? m.editor(fisSatiri(12), Json::array({sunucuSatiri(55, 10)})) : m.editor();
        satirKoy(p, yeniSatir(11));
        if (!sunucuda)
            satirKoy(p, yeniSatir(12));
        m.cevap("/Belge/TalepFisHareketSil", zarf(sonuc));
        m.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(p->tumunuSilButonu()), QString());
        // The question is the first alert and a refusal adds a second, so the number to wait for
        // depends on the result.
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() >= (sonuc == 1 ? 1u : 2u); }));
        QCOMPARE(m.cagrilar("alert")[0].metin, kSilmeSorusu);
        QVERIFY(m.bekle([&] { return p->durum().satirlar.size() == size_t(kalan); }));
        const auto istekler = m.istekler("/Belge/TalepFisHareketSil");
        // The new slip is emptied without a request, although a reply was set for one.
        QCOMPARE(istekler.size(), sunucuda ? 1 : 0);
        if (sunucuda) {
            // The slip's number with hareketID at -1 asks for all its lines, the opposite of the
            // pairing for a single line.
            QCOMPARE(istekler[0].field("fisID"), QStringLiteral("12"));
            QCOMPARE(istekler[0].field("hareketID"), QStringLiteral("-1"));
        }
        if (kalan == 0) {
            QCOMPARE(p->durum().toplam, 0.0);
            QVERIFY(p->bosListeButonu()->isVisible());
        }
    }

    // "Onayla": nothing without lines; an empty number becomes a document id; the header
    // and the lines go in one call; a second press while it runs sends nothing; success
    // closes the editor, a refusal keeps it with everything.
    void onayla()
    {
        TalepFisYonetimPage *p = m.editor();
        // Set before the first press on "Onayla", although that press must stop at the missing
        // lines and send nothing.
        m.cevap("/Belge/TalepFisiOlustur", zarf(99));
        // This button opens the panel with the header fields; sending is left to "Onayla" inside
        // it.
        QCOMPARE(Basma::bas(p->kaydetButonu()), QString());
        QVERIFY(p->panel()->isVisible());
        QCOMPARE(Basma::bas(p->onaylaButonu()), QString());
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].metin, QStringLiteral("Henüz detay eklemediniz."));
        QVERIFY(m.istekler("/Belge/TalepFisiOlustur").isEmpty());

        satirKoy(p, yeniSatir(10));
        satirKoy(p, yeniSatir(11));
        QLineEdit *belgeNo = p->panelAlani("DOCODE")->lineEdit();
        // Typed into the field as a user would, so the way from the field to the header that is
        // sent is tested too.
        QTest::keyClicks(belgeNo, QStringLiteral("B-77"));
        QCOMPARE(Basma::bas(p->onaylaButonu()), QString());
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 2; }));
        QCOMPARE(m.cagrilar("alert")[1].metin, QStringLiteral("İşlem sırasında hata oluştu"));
        auto istekler = m.istekler("/Belge/TalepFisiOlustur");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"talepFisi", "talepFisHareketleri"}));
        const Json baslik = Json::parse(istekler[0].field("talepFisi").toStdString());
        // The number was never typed: the editor made it on the way out, within 15 characters.
        const QString fisNo = QevAlan::duzMetin(baslik, "FICHENO");
        QVERIFY(!fisNo.isEmpty() && fisNo.size() <= 15);
        QCOMPARE(baslik["DOCODE"], Json("B-77"));
        QCOMPARE(baslik.size(), size_t(31));
        const Json satirlar = Json::parse(istekler[0].field("talepFisHareketleri").toStdString());
        QCOMPARE(satirlar.size(), size_t(2));
        QCOMPARE(satirlar[0].size(), size_t(79));
        QCOMPARE(satirlar[1]["ITEMREF"], Json(11));
        QCOMPARE(p->durum().satirlar.size(), size_t(2));
        // The number made for the request is also shown in the panel, so after a refusal the user
        // sees what was sent.
        QCOMPARE(p->panelAlani("FICHENO")->text(), fisNo);

        // Taken: a second press meanwhile sends nothing; the editor closes.
        QPointer<TalepFisYonetimPage> ep(p);
        // The 200 ms delay keeps the request open long enough for the second press to fall inside
        // it.
        m.cevap("/Belge/TalepFisiOlustur", zarf(1).after(std::chrono::milliseconds(200)));
        QCOMPARE(Basma::bas(p->onaylaButonu()), QString());
        // Waits until the first press has marked the editor as busy; a second press before that
        // would test nothing.
        QVERIFY(m.bekle([&] { return p->onaylaniyor(); }));
        QCOMPARE(Basma::bas(p->onaylaButonu()), QString());
        QVERIFY(m.bekle([&] { return ep.isNull(); }));
        istekler = m.istekler("/Belge/TalepFisiOlustur");
        // One request was refused and one taken. Had the second press been sent as well, there
        // would be three.
        QCOMPARE(istekler.size(), 2);
        // The retry keeps the number made for the refused attempt and doesn't make another.
        QCOMPARE(Json::parse(istekler[1].field("talepFisi").toStdString())["FICHENO"], Json(toStd(fisNo)));
        // Still the two alerts from before: success closes the editor without a message.
        QCOMPARE(m.cagrilar("alert").size(), size_t(2));
    }
};

QEV_TEST_CLASS(TalepFisYonetimTest)
#include "talepfisyonetimtest.moc"
