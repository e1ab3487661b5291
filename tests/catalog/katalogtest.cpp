/*
 * Builds the catalogue page from a template and compares it literally, follows it into the PDF
 * request and the sharing service, and reads an item's stock rows. The settings in Static, the
 * REST double's replies and the installed PrintingService are inputs that a test prepares before
 * it calls BllStokKarti. The page function returns text and is compared directly; the PDF path is
 * seen only through the recorded request and the recorded share.
 */
#include "business/bllayarlar.h"
#include "business/bllstokkarti.h"
#include "catalogfixture.h"
#include "classes/ortak.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevtestregistry.h"

namespace {

// Stands in for the platform's printing service and keeps what is shared. printPdf answers false
// and records nothing, so a catalogue sent there would leave paylasilan empty.
struct KayitYazici final : PrintingService
{
    QList<QPair<QByteArray, QString>> paylasilan;
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString ad) override
    {
        paylasilan.append({pdf, ad});
        co_return true;
    }
};

// Three parts divided by *-*: the page, the block repeated for each item, and a rest that must not
// reach the output although it holds #kalemler# too.
const char *sablon = "<h1>Katalog</h1><ul>#kalemler#</ul>*-*<li>#UrunKodu#|#UrunAdi#|#Resim#|#Fiyat#|#Miktar#</li>*-*"
                     "<p>kullanılmaz #kalemler#</p>";

// One ordinary item and two difficult ones. The first has two details, of which only the first may
// show. The second lacks code, name, price and stock, and its LOGICALREF is text. The third
// carries the template's own separator and placeholder as data.
Json kalemler()
{
    return Json::array({
        Json{{"LOGICALREF", 5}, {"CODE", "A1"}, {"NAME", "Vida <M8> & Somun"},
             {"DETAYLAR", Json::array({Json{{"NAME3", "12,50 TL"}, {"KALAN", 1234.5}, {"UNITLINE_NAME", "Adet"}},
                                       Json{{"NAME3", "ikinci"}, {"KALAN", 1}, {"UNITLINE_NAME", "Koli"}}})}},
        Json{{"LOGICALREF", "x"}, {"DETAYLAR", Json::array({Json::object()})}},
        Json{{"LOGICALREF", 7}, {"CODE", "*-*"}, {"NAME", "#kalemler#"}, {"DETAYLAR", Json::array({Json{{"KALAN", "abc"}}})}},
    });
}

} // namespace

// The product catalogue page and its PDF, and the item's stock per warehouse.
class KatalogTest : public QObject
{
    Q_OBJECT
    CatalogMachine m;

private Q_SLOTS:
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    void pageFromTheTemplate()
    {
        Static::ayarlarJsonSistem()["KATALOG_TASARIM"] = sablon;
        Static::ayarlarJsonSistem()["URUN_KATALOG_UST_BILGI"] = "<b>Firma</b>";
        const QString a = m.adres();
        // 1234.5 with its unit gives "1.234,50 Adet"; a missing or unreadable KALAN gives "0,00 "
        // with the blank before the absent unit. A missing NAME3 gives "0.00" with a point. The
        // reference "x" turns into -1 in the picture address.
        const QString beklenen =
            "<b>Firma</b><h1>Katalog</h1><ul>"
            "<li>A1|Vida &lt;M8&gt; &amp; Somun|" + a + "/assets/images/stok/5/v.jpg|12,50 TL|1.234,50 Adet</li>"
            "<li>||" + a + "/assets/images/stok/-1/v.jpg|0.00|0,00 </li>"
            "<li>*-*|#kalemler#|" + a + "/assets/images/stok/7/v.jpg|0.00|0,00 </li>"
            "</ul>";
        // The third item's *-* and #kalemler# must come out as plain text. That holds only if the
        // template is split before values go in and inserted values are not searched for
        // placeholders again.
        QCOMPARE(BllStokKarti::urunKataloguSayfasi(kalemler()), beklenen);
        // No items: the page part with the placeholder removed, after the header.
        QCOMPARE(BllStokKarti::urunKataloguSayfasi(Json::array()), QStringLiteral("<b>Firma</b><h1>Katalog</h1><ul></ul>"));
    }

    // The expected page is worked out from the asset itself, so its design may change as long as
    // it keeps a block part and a #kalemler# in the page part.
    void emptySettingTakesTheAsset()
    {
        Static::ayarlarJsonSistem()["KATALOG_TASARIM"] = "";
        QFile f(BllAyarlar::katalogSablonuYolu());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList parcalar = QString::fromUtf8(f.readAll()).split(QStringLiteral("*-*"));
        QVERIFY(parcalar.size() >= 2);
        QVERIFY(parcalar[0].contains("#kalemler#"));
        QString blok = parcalar[1];
        blok.replace("#UrunKodu#", "A1")
            .replace("#UrunAdi#", "Vida &lt;M8&gt; &amp; Somun")
            .replace("#Resim#", m.adres() + "/assets/images/stok/5/v.jpg")
            .replace("#Fiyat#", "12,50 TL")
            .replace("#Miktar#", "1.234,50 Adet");
        const QString sayfa = BllStokKarti::urunKataloguSayfasi(Json::array({kalemler()[0]}));
        // QString::replace works in place, so a copy of the const list's part is changed.
        QCOMPARE(sayfa, QString(parcalar[0]).replace("#kalemler#", blok));
        QVERIFY(!sayfa.contains("*-*"));
    }

    void catalogueRenderedAndShared()
    {
        Static::ayarlarJsonSistem()["KATALOG_TASARIM"] = sablon;
        // Held by a shared_ptr, so the test can still read the shares after handing the object to
        // Platform. It has to be installed before the catalogue is created.
        auto yazici = std::make_shared<KayitYazici>();
        Platform::install<PrintingService>(yazici);
        // The PDF travels as base64 text in SonucJSON, and the share must receive the decoded
        // bytes.
        m.sunucu->setDefault("/api/Belge/PdfOlustur", zarf(1, QByteArray("%PDF-1.4 katalog").toBase64().toStdString()));
        runTask(BllStokKarti().urunKataloguOlustur(kalemler()));
        const auto istek = m.sunucu->requestsTo(QStringLiteral("/api/Belge/PdfOlustur"));
        QCOMPARE(istek.size(), 1);
        // The expectation calls the page function again, so this checks only the hand-over;
        // pageFromTheTemplate covers the content.
        QCOMPARE(istek[0].field("html"), BllStokKarti::urunKataloguSayfasi(kalemler()));
        QCOMPARE(yazici->paylasilan.size(), 1);
        QCOMPARE(yazici->paylasilan[0].first, QByteArray("%PDF-1.4 katalog"));
    }

    // Each unusable reply gives an empty array, not null, so a caller can iterate over the result
    // directly. Listed rows pass through unchanged, with the negative amount and warehouse 0 kept.
    void stockPerWarehouse_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<Json>("beklenen");
        const Json satirlar = Json::array({Json{{"WAREHOUSE_NUMBER", 0}, {"AMOUNT", 12.5}, {"CONVFACT1", 1}, {"CONVFACT2", 1}},
                                           Json{{"WAREHOUSE_NUMBER", 3}, {"AMOUNT", -2}, {"CONVFACT1", 1}, {"CONVFACT2", 12}}});
        QTest::newRow("listed") << zarf(1, satirlar) << satirlar;
        QTest::newRow("no list") << zarf(1, Json{{"AMOUNT", 1}}) << Json::array();
        QTest::newRow("refused") << zarf(0, Json()) << Json::array();
        QTest::newRow("server down") << RestReply(500) << Json::array();
    }
    void stockPerWarehouse()
    {
        QFETCH(RestReply, yanit);
        QFETCH(Json, beklenen);
        m.sunucu->setDefault("/api/Malzeme/StokDepoDurum", yanit);
        QCOMPARE(runTask(BllStokKarti().stokDepoDurumlariGetir(15)), beklenen);
        const RestRequest r = m.sunucu->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        // The order of the fields is compared too. The caller names only the item, and depo_no
        // goes out as -1.
        QCOMPARE(r.fieldNames(), (QStringList{"stok_id", "depo_no"}));
        QCOMPARE(r.field("stok_id"), QStringLiteral("15"));
        QCOMPARE(r.field("depo_no"), QStringLiteral("-1"));
    }
};

QEV_TEST_CLASS(KatalogTest)
#include "katalogtest.moc"
