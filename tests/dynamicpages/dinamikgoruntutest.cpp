/*
 * Drives four dynamic page screens in a single test slot and saves a picture of each. Canned
 * replies are set on the service double first; then the page list is shown as the root of the
 * navigator, and the table, the editor and the query list are pushed over it in turn. The table
 * and the editor are popped again before the next screen goes up. Before each picture the test
 * waits for a row, a table or a customer count, so that the replies have been handled by the time
 * the window is saved.
 */
#include "classes/ortak.h"
#include "dinamikfixture.h"
#include "ekrangoruntusu.h"
#include "pages/dinamik/dinamiksayfaekleguncellepage.h"
#include "pages/dinamik/dinamiksayfalarpage.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "pages/dinamik/dinamiksayfaquerylistesi.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwacilirsatir.h"

#include <QTemporaryDir>

using namespace ekran;
using namespace dinamik;

// Renders the dynamic page grid, the page list, the page editor and the query list to PNG
// under the offscreen platform, into the folder of QEV_EKRAN_GORUNTUSU_DIZINI or a
// temporary one; each picture must be a whole window with content.
class DinamikGoruntuTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir gecici;

    // A failed QVERIFY returns from this helper alone: the test is marked as failed, yet
    // screensArePainted() goes on to the next screen, so one bad picture does not hide the others.
    void kaydet(QWidget *w, const char *ad) { QVERIFY(ekrangoruntusu::kaydet(w, ekrangoruntusu::yol(gecici.path(), ad))); }

private Q_SLOTS:
    // Qt Test runs this before each test function and skips the function when a check in here
    // fails, so no screen is built on a half-opened environment.
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup() { o.kapat(); }

    void screensArePainted()
    {
        QevTestDialogService dialogs;
        const Json sayfalar = Json::array({Json{{"ID", 1}, {"PAGE_NAME", "Müşteri Bakiyeleri"}},
                                           Json{{"ID", 2}, {"PAGE_NAME", "Cari Özet"}}});
        // The replies have to be in place before the pages are built, since the pages ask for
        // their data on their own.
        o.sv->setDefault(api("/DinamikSayfa/DinamikSayfalar"), zarf(1, sayfalar));
        o.sv->setDefault(api("/DinamikSonKullanici/GetBaseTableWithDynamicQuery"),
                         zarf(1, Json{{"PROPERTIES", Json::array({Json{{"Name", "CODE"}, {"TypeName", "nvarchar"}},
                                                                  Json{{"Name", "DEFINITION_"}, {"TypeName", "nvarchar"}},
                                                                  Json{{"Name", "BAKIYE"}, {"TypeName", "decimal"}},
                                                                  Json{{"Name", "SON_ISLEM"}, {"TypeName", "datetime"}}})},
                                      {"ITEMS", Json::array({Json{{"CODE", "120.01.001"}, {"DEFINITION_", "Kaya Market"},
                                                                  {"BAKIYE", 6250.0}, {"SON_ISLEM", "2025-06-12T00:00:00"}},
                                                             Json{{"CODE", "120.01.002"}, {"DEFINITION_", "Yıldız Bakkaliye"},
                                                                  {"BAKIYE", 0.0}, {"SON_ISLEM", "2025-06-09T00:00:00"}}})}}));
        // Two customers are sent here, and this is the count the editor is waited on for below.
        o.sv->setDefault(api("/DinamikSayfa/DinamikSayfaGetirSayfaID"),
                         zarf(1, Json{{"DYN_PAGE", {{"PAGE_NAME", "Müşteri Bakiyeleri"}, {"ID", 1}, {"ICON", "account_balance"},
                                                    {"PARENT_ID", -1}, {"HTML_DESIGN", "<h2>Bakiyeler</h2>"}}},
                                      {"DYN_PAGE_CLIENTS", Json::array({Json{{"ID", 1}, {"CLIENT_NAME", "Elif Demir"}},
                                                                        Json{{"ID", 2}, {"CLIENT_NAME", "Ahmet Yılmaz"}}})}}));
        o.sv->setDefault(api("/DinamikSayfa/SayfaSorguListesi"),
                         zarf(1, Json::array({Json{{"ID", 1}, {"DYN_PAGE_ID", 1}, {"QUERY_NAME", "Bakiyeler"}, {"QUERY_TYPE", "GLW"},
                                                   {"QUERY", "SELECT CODE, DEFINITION_ FROM CLCARD"}},
                                              Json{{"ID", 2}, {"DYN_PAGE_ID", 1}, {"QUERY_NAME", "Şehirler"}, {"QUERY_TYPE", "L"},
                                                   {"QUERY", "SELECT CITY FROM CLCARD"}}})));

        auto *liste = new DinamikSayfalarPage;
        o.goster(liste);
        QTRY_VERIFY(liste->satir(1));
        kaydet(o.nav.get(), "dinamik-sayfalar.png");

        auto *tablo = new DinamikSayfaPage(sayfalar[0], QString());
        // The returned value gets a name so that it lives to the end of the function instead of
        // being dropped at the end of this statement.
        [[maybe_unused]] auto g1 = Ortak::navPush(liste, tablo);
        QTRY_VERIFY(tablo->tablo());
        kaydet(o.nav.get(), "dinamik-sayfa-tablo.png");
        // Going back to the list first means that the editor is pushed from the page passed to
        // navPush, not over the table.
        o.nav->pop();

        auto *editor = new DinamikSayfaEkleGuncellePage(sayfalar[0]);
        [[maybe_unused]] auto g2 = Ortak::navPush(liste, editor);
        // QCOMPARE wants the same type on both sides, hence size_t for the expected count.
        QTRY_COMPARE(editor->kullanicilar().size(), size_t(2));
        kaydet(o.nav.get(), "dinamik-sayfa-duzenle.png");
        o.nav->pop();

        auto *sorgular = new DinamikSayfaQueryListesi(sayfalar[0]);
        [[maybe_unused]] auto g3 = Ortak::navPush(liste, sorgular);
        QTRY_VERIFY(sorgular->satir(0));
        // The line is opened before the picture is taken so that its content is painted too, not
        // just its heading.
        sorgular->satir(0)->setAcik(true);
        kaydet(o.nav.get(), "dinamik-sayfa-sorgulari.png");
    }
};

QEV_TEST_CLASS(DinamikGoruntuTest)

#include "dinamikgoruntutest.moc"
