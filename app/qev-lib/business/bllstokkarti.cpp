/*
 * Builds an HTML product catalogue from a text template and hands it to the PDF printing, reads an
 * item's warehouse stock from the server, and describes the combined download of items, prices and
 * unit links. The catalogue path runs from the template text through `urunKataloguSayfasi`, which
 * only builds text, to `urunKataloguOlustur`, which waits for the printing. The two stock methods
 * share one request and differ in how they report a reply without a list. The download itself is
 * left to `ArtimliIndirme`, which gets its table and field names from `stokKartiIstegi`.
 */
#include "bllstokkarti.h"

#include "bllayarlar.h"
#include "bllresim.h"
#include "classes/qevalan.h"
#include "classes/static.h"

#include <QDebug>
#include <QFile>

namespace {

// A value of an entry as text for the page: a text as it is, a number as its JSON text,
// `yedek` when missing or null.
QString metin(const Json &kaynak, const char *alan, const QString &yedek = QString())
{
    const Json &v = QevAlan::deger(kaynak, alan);
    return v.is_null() ? yedek : QevAlan::jsonMetni(v);
}

QString katalogSablonu()
{
    // A missing setting and an empty one are the same here: both fall through to the template
    // file.
    const QString ayar = toQString(QevAlan::metin(QevAlan::sistemAyari("KATALOG_TASARIM")).value_or(""));
    if (!ayar.isEmpty())
        return ayar;
    QFile f(BllAyarlar::katalogSablonuYolu());
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file ends as an empty template, so the catalogue then holds no more than
        // the header text.
        qWarning().noquote() << "Katalog şablonu okunamadı:" << f.errorString();
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

} // namespace

BllStokKarti::BllStokKarti() : BaseRepository("M_ITEMS"), m_dialogs(QevDialogService::olustur()) {}

QString BllStokKarti::urunKataloguSayfasi(const Json &kalemler)
{
    const QString isaret = QStringLiteral("*-*");
    const QStringList parcalar = katalogSablonu().split(isaret);
    // `value()` gives an empty string for a part that is not there. A template without "*-*" is
    // therefore all page and no item block, and "#kalemler#" is replaced by nothing.
    const QString sayfa = parcalar.value(0);
    const QString blok = parcalar.value(1);

    QString kopyalar;
    if (kalemler.is_array()) {
        for (const Json &kalem : kalemler) {
            Json birim = Json::object();
            if (kalem.is_object()) {
                auto d = kalem.find("DETAYLAR");
                if (d != kalem.end() && d->is_array() && !d->empty())
                    birim = d->front();
            }
            QString miktar;
            // An entry without unit rows keeps the empty object, so its quantity shows as a
            // formatted 0, its price as "0.00" and its unit name as nothing.
            if (birim.is_object() && birim.contains("KALAN"))
                miktar = Ortak::formatMoney(birim["KALAN"]).value_or(Ortak::formatMoney(0.0));
            else
                miktar = Ortak::formatMoney(0.0);
            const QString resim =
                BllResim::resimAdresi(kalem.is_object() && kalem.contains("LOGICALREF") ? kalem["LOGICALREF"] : Json(), 1)
                    .value_or(QString());
            QString kopya = blok;
            kopya.replace(QStringLiteral("#UrunKodu#"), metin(kalem, "CODE").toHtmlEscaped());
            kopya.replace(QStringLiteral("#UrunAdi#"), metin(kalem, "NAME").toHtmlEscaped());
            kopya.replace(QStringLiteral("#Resim#"), resim.toHtmlEscaped());
            kopya.replace(QStringLiteral("#Fiyat#"), metin(birim, "NAME3", QStringLiteral("0.00")).toHtmlEscaped());
            kopya.replace(QStringLiteral("#Miktar#"),
                          (miktar + QLatin1Char(' ') + metin(birim, "UNITLINE_NAME")).toHtmlEscaped());
            kopyalar += kopya;
        }
    }
    // The items go into the page part only, so a marker inside an item's text cannot
    // cut the page short.
    const QString ustBilgi = toQString(QevAlan::metin(QevAlan::sistemAyari("URUN_KATALOG_UST_BILGI")).value_or(""));
    // `replace` changes the string it is called on, so it works on a copy of the constant page
    // part.
    return ustBilgi + QString(sayfa).replace(QStringLiteral("#kalemler#"), kopyalar);
}

QCoro::Task<void> BllStokKarti::urunKataloguOlustur(Json kalemler)
{
    co_await Ortak::pdfYazdir(urunKataloguSayfasi(kalemler));
}

QCoro::Task<Json> BllStokKarti::stokDepoDurumlariGetir(qint64 stokRef)
{
    auto istek = stokDepoDurumlariOku(stokRef);
    std::optional<Json> liste = co_await std::move(istek);
    if (!liste)
        co_return Json::array();
    co_return std::move(*liste);
}

QCoro::Task<std::optional<Json>> BllStokKarti::stokDepoDurumlariOku(qint64 stokRef)
{
    Json form = Json::object();
    form["stok_id"] = std::to_string(stokRef);
    form["depo_no"] = "-1";
    const IslemSonucu sonuc = co_await m_http.httpPost(QStringLiteral("/Malzeme/StokDepoDurum"), std::move(form));
    // The test is on the data, not on a status: a failed call and a reply of another shape both
    // end as none, while an empty array is a valid answer meaning no stock.
    if (!sonuc.SonucJSON.is_array()) {
        qWarning().noquote() << "Depo stokları alınamadı:" << sonuc.SonucMesaji.value_or(QString());
        co_return std::nullopt;
    }
    co_return sonuc.SonucJSON;
}

// ---- incremental download -----------------------------------------------------------------

ArtimliIndirmeIstegi BllStokKarti::stokKartiIstegi()
{
    ArtimliIndirmeIstegi istek;
    istek.yol = QStringLiteral("/malzeme/StokKartlari");
    istek.onayYolu = QStringLiteral("/Malzeme/StokJvrOperations");
    // Each entry names the table, then the reply's lists of updated and of new rows, then the
    // acknowledgement fields for added and for updated rows. The last two run in the opposite
    // order to the lists, so keep the positions when adding a table.
    istek.varliklar.push_back({"M_ITEMS", "SP_ITEMS_LIST_UPDATED", "SP_ITEMS_LIST_NON_INTEGRATION", "jvr_add_items",
                               "jvr_update_items"});
    istek.varliklar.push_back({"M_ITEM_PRICE_LIST", "SP_PRC_LIST_UPDATED", "SP_PRC_LIST_NON_INTEGRATION",
                               "jvr_add_prclist", "jvr_update_prclist"});
    istek.varliklar.push_back({"M_ITEM_UNIT", "SP_ITMUNITA_LIST_UPDATED", "SP_ITMUNITA_LIST_NON_INTEGRATION",
                               "jvr_add_itemunita", "jvr_update_itemunita"});
    return istek;
}

QCoro::Task<DbStatus> BllStokKarti::stoKartiSunucudanGetir(ArtimliIndirmeSecenekleri secenekler)
{
    // The task is passed on without being awaited here. It is given a bare pointer to the dialog
    // service this object owns, so the object has to live until the task has finished.
    return ArtimliIndirme::indir(stokKartiIstegi(), secenekler, m_dialogs.get());
}
