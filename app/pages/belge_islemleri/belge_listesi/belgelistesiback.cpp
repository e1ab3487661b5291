/*
 * Supplies the document lists with their data and copies a document to another customer. Local
 * lists are read through one view, with conditions and bound values built side by side, so both
 * must keep the same order. Currency symbols are added to the rows afterwards, either to plain
 * maps or to a column store, through one shared lookup. ERP lists come from the server instead:
 * logoFisAlanlari builds the request fields and logoFisGetir sends such a map and returns either
 * rows or an error text.
 */
#include "belgelistesiback.h"

#include "business/bllsiparisdetay.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_clcard.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/musteri/musterilistepage.h"
#include "ui/qwdialogs.h"

#include <QDebug>
#include <QPointer>
#include <map>

// Any module other than 2 and 3 gets the title of the orders.
QString BelgeListesiBack::titleGetir(int modul)
{
    if (modul == 2)
        return Static::getLangData("FaturalarPage");
    if (modul == 3)
        return Static::getLangData("IrsaliyelerPage");
    return Static::getLangData("SiparislerPage");
}

// The text starts with AND, so it can only follow an existing condition. Its three placeholders
// match the three values of aramaDegerleri(); a column added here needs a value added there.
std::string BelgeListesiBack::aramaKosulu()
{
    return " AND (CARI_KODU LIKE ? OR CLCARD_DEFINITION LIKE ? OR FICHENO LIKE ?)";
}

DbParams BelgeListesiBack::aramaDegerleri(const QString &aranan)
{
    // The percent signs on both sides find the text anywhere in a field: "ali" is bound as
    // "%ali%", once for each searched column.
    const std::string p = toStd(QStringLiteral("%") + aranan + QStringLiteral("%"));
    return {p, p, p};
}

DbResult<std::vector<Json>> BelgeListesiBack::belgeListesi(int modul, const BelgeFiltresi &filtre,
                                                          const QString &aranan) const
{
    // The dates are stored as ISO texts: a range of texts on the indexed date, a day wider on
    // each side than the days asked for (a time with a zone may fall on the day before or
    // after), picks the headers; only theirs are read as dates.
    const auto gun = [](const QDate &d) { return toStd(d.toString(QStringLiteral("yyyy-MM-dd"))); };
    // For the 10th to the 12th the text range runs from the 9th up to but not including the 14th,
    // so the whole 13th is still picked. SQLite's strftime turns a time with a zone into UTC, so
    // 01:00 on the 13th at +03:00 counts as the 12th and passes the exact test, while 12:00 on the
    // 13th is dropped there.
    std::string kosul = "M_TYPE = ? AND DATE_ >= ? AND DATE_ < ? AND strftime('%Y-%m-%d',DATE_) >= ? "
                        "AND strftime('%Y-%m-%d',DATE_) <= ?";
    // The values are bound by position: module, the two wide bounds, then the two exact days.
    // State and search values are appended below in the order their conditions are added.
    DbParams p{Json(modul), gun(filtre.tarih1.date().addDays(-1)), gun(filtre.tarih2.date().addDays(2)),
               gun(filtre.tarih1.date()), gun(filtre.tarih2.date())};
    // -1 stands for no filter on the state.
    if (filtre.isSync != -1) {
        kosul += " AND IS_SYNC = ?";
        p.push_back(filtre.isSync);
    }
    if (!aranan.isEmpty()) {
        kosul += aramaKosulu();
        const DbParams a = aramaDegerleri(aranan);
        p.insert(p.end(), a.begin(), a.end());
    }
    // In stored order, whichever index picks them.
    kosul += " ORDER BY PK_ID";
    return BllViewSiparisBaslik().getAllWithSpecificQuery(kosul, p);
}

// Lists documents of every module and date whose state is something other than 1, 0 or empty; a
// state of 2 is listed, for example. Null needs no condition of its own, since comparing null with
// != gives null in SQL and the row is left out.
DbResult<std::vector<Json>> BelgeListesiBack::hataliFisListesi(const QString &aranan) const
{
    // A state never set (null or the empty text) is no failure.
    std::string kosul = "IS_SYNC != 1 AND IS_SYNC != 0 AND IS_SYNC != ''";
    DbParams p;
    if (!aranan.isEmpty()) {
        kosul += aramaKosulu();
        p = aramaDegerleri(aranan);
    }
    return BllViewSiparisBaslik().getAllWithSpecificQuery(kosul, p);
}

namespace {

// The symbols of the currency types, read in one statement; the first stored row of a
// type gives its symbol.
std::map<qint64, std::string> dovizSimgeleri(const std::vector<qint64> &turler)
{
    std::map<qint64, std::string> simgeler;
    if (turler.empty())
        return simgeler;
    // A failed read gives an empty map, which both callers treat like no symbols found: the rows
    // stay as they are.
    const auto bulunan = BaseRepository("M_CURRENCY_TYPE").getAllIn("DovizTipi", turler);
    if (!bulunan)
        return simgeler;
    // emplace() does not replace an existing key, which is what lets the first row of a type win.
    for (const Json &d : *bulunan)
        if (const std::optional<qint64> tur = QevAlan::tamSayiMetinDahil(d, "DovizTipi"))
            simgeler.emplace(*tur, toStd(QevAlan::duzMetin(d, "DovizSimge")));
    return simgeler;
}

} // namespace

// Gathers the types of all rows first, so the symbols take one query instead of one per row. A row
// whose TRCURR is missing or 0 is left untouched, and so is one whose type has no stored symbol.
void BelgeListesiBack::dovizBilgileriniGetir(std::vector<Json> &rows)
{
    std::vector<qint64> turler;
    for (const Json &row : rows)
        if (const std::optional<qint64> tur = QevAlan::tamSayiMetinDahil(row, "TRCURR"); tur && *tur != 0)
            turler.push_back(*tur);
    const std::map<qint64, std::string> simgeler = dovizSimgeleri(turler);
    if (simgeler.empty())
        return;
    for (Json &row : rows) {
        const std::optional<qint64> tur = QevAlan::tamSayiMetinDahil(row, "TRCURR");
        if (!tur || *tur == 0)
            continue;
        if (const auto it = simgeler.find(*tur); it != simgeler.end())
            row["DOVIZ_KODU"] = it->second;
    }
}

// The same for rows held in a column store. The store is shared and read-only, so a writable one
// is obtained, given the extra column and put in the caller's pointer at the end. When there is no
// store, no TRCURR column or no symbol, the caller keeps the store it passed in.
void BelgeListesiBack::dovizBilgileriniGetir(std::shared_ptr<const QevSatirDeposu> &depo)
{
    const int sutun = depo ? depo->sutun("TRCURR") : -1;
    if (sutun < 0)
        return;
    // The currency of each row, read once.
    std::vector<std::optional<qint64>> satirTurleri(depo->satirSayisi());
    std::vector<qint64> turler;
    for (size_t i = 0; i < satirTurleri.size(); ++i)
        if (const std::optional<qint64> tur = QevAlan::tamSayiMetinDahil(depo->deger(i, sutun)); tur && *tur != 0) {
            satirTurleri[i] = tur;
            turler.push_back(*tur);
        }
    const std::map<qint64, std::string> simgeler = dovizSimgeleri(turler);
    if (simgeler.empty())
        return;
    // The caller's pointer is moved from here and filled again only at the end, so depo must not
    // be read, nor the function left early, in between.
    std::shared_ptr<QevSatirDeposu> yeni = QevSatirGorunumu::genisletilebilir(std::move(depo));
    const int kod = yeni->sutunEkle("DOVIZ_KODU");
    for (size_t i = 0; i < satirTurleri.size(); ++i)
        if (satirTurleri[i])
            if (const auto it = simgeler.find(*satirTurleri[i]); it != simgeler.end())
                yeni->metinYaz(i, kod, it->second);
    depo = std::move(yeni);
}

std::pair<int, int> BelgeListesiBack::kontrolTuru(int modul)
{
    if (modul == 2)
        return {1, 2};
    if (modul == 3)
        return {3, 1};
    return {1, 1};
}

// Rows without a GUID are left out, so the result can be shorter than the input and its positions
// need not match the rows.
QStringList BelgeListesiBack::guidler(const std::vector<Json> &rows)
{
    QStringList l;
    for (const Json &row : rows) {
        const QString g = QevAlan::duzMetin(row, "GUID");
        if (!g.isEmpty())
            l << g;
    }
    return l;
}

QString BelgeListesiBack::cariAdi(const Json &row)
{
    const QString ad = QevAlan::duzMetin(row, "CLCARD_DEFINITION");
    // With encryption switched off the stored name is already plain text, and an empty name has
    // nothing to decrypt.
    if (!QevAlan::sistemAyariAcik("SIFRELEME_KULLAN") || ad.isEmpty())
        return ad;
    // Customer fields are stored under the device cipher.
    return QevAlanSifreleyici::cihazSifreleyici().sifrecoz(ad);
}

// Copies the lines of a local document to a customer and kind picked in a modal list, then opens
// the editor on them. False means that nothing was copied, because the choice was incomplete or
// the customer could not be read. True means the editor was opened, not that every line was
// carried over.
QCoro::Task<bool> BelgeListesiBack::belgeKopyala(Json row)
{
    // 1. The customer and the kind, from the customer list in its mode 3.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    QObject *kok = QwDialogs::dContext();
    auto *liste = new MusteriListePage(3);
    const Json secim = co_await dialogs->showPageInModal(kok, liste);
    // This reference points into secim, which therefore has to stay alive until the customer has
    // been read from it.
    const Json &cariMap = QevAlan::deger(secim, "cari");
    const std::optional<qint64> tur = QevAlan::tamSayiMetinDahil(secim, "islem");
    if (!cariMap.is_object() || !tur)
        co_return false;
    const RecordRead<M_CLCARD> cari = M_CLCARD::fromJson(cariMap);
    if (!cari) {
        qWarning().noquote() << "Kopyalanacak belgenin müşterisi okunamadı:" << cari.error();
        co_return false;
    }

    // 2. The source lines, each added anew for this customer when its item and unit are
    // still stored.
    BllSiparisDetay detay;
    const qint64 pkId = QevAlan::tamSayiMetinDahil(row, "PK_ID").value_or(0);
    const auto satirlar = detay.getAll({.entity = Json{{"ORDFICHEREF", pkId}}, .takeDahil = false});
    if (satirlar) {
        BllViewStokKarti stoklar;
        for (const Json &satir : *satirlar) {
            const Json filtre{{"LOGICALREF", QevAlan::deger(satir, "STOCKREF")},
                              {"UNITSETREF", QevAlan::deger(satir, "USREF")},
                              {"UNITLINEREF", QevAlan::deger(satir, "UOMREF")}};
            const auto stok = stoklar.getAll({.entity = filtre});
            // A line whose item, unit set and unit are no longer found together is left out
            // without a message, and the remaining lines are still copied.
            if (!stok || stok->empty())
                continue;
            const double miktar = QevAlan::ondalikMetinDahil(satir, "AMOUNT").value_or(0.0);
            const Json varyant{{"LOGICALREF", QevAlan::deger(satir, "VARIANTREF")},
                               {"NAME", QevAlan::deger(satir, "VARIANT_ACIKLAMA")}};
            const Json stokSatiri = (*stok)[0];
            const std::optional<M_ITEM_PRICE_LIST> fiyatYok;
            const std::optional<qint64> araSatis = -1;
            // From the old line only the quantity and the variant are handed over with the freshly
            // read stock row; its price and discounts are not. Each call is awaited, so the lines
            // are added one by one in the order they were read.
            co_await detay.siparisDetayEkle(stokSatiri, *cari, -1, miktar, fiyatYok, 0.0, 0.0, 0.0, "", 1, *tur, 0,
                                            araSatis, 2, 0, varyant, 0, 0.0, 0.0, 0.0);
        }
    } else {
        qWarning().noquote() << "Belge satırları okunamadı:" << satirlar.error();
    }

    // 3. The editor for the customer and kind, a new sales document.
    auto *editor = new FaturaFisIslemleriPage(*cari, int(*tur), 1);
    // The opening is not awaited: the caller gets its answer while the editor is still on screen.
    [[maybe_unused]] auto acilis = Ortak::navPush(QwDialogs::dContext(), editor);
    co_return true;
}

QCoro::Task<LogoFisListesi> BelgeListesiBack::logoFisGetir(Json alanlar, bool siparis) const
{
    const std::shared_ptr<QevHttp> http = std::make_shared<QevHttp>();
    const QString yol = siparis ? QStringLiteral("/Belge/LogoSiparisListesi") : QStringLiteral("/Belge/LogoStokFisListesi");
    auto istek = QevListeIstegi::iste(http, yol, std::move(alanlar));
    QevListeIstegi::Cevap cevap = co_await std::move(istek);
    LogoFisListesi l;
    // The test is whether a list came at all, so an empty list is a valid result and not an error.
    if (cevap.satirlar) {
        l.satirlar = std::move(cevap.satirlar);
        co_return l;
    }
    // The server's own message is preferred; the fixed text stands in when it sent none or an
    // empty one.
    const QString mesaj = cevap.zarf.SonucMesaji.value_or(QString());
    l.hata = mesaj.isEmpty() ? QStringLiteral("Belgeler sunucudan alınamadı.") : mesaj;
    co_return l;
}

// The numbers travel as texts, and the code list too is a text that looks like an array. A
// saticiRef of 7 is sent as "7". Only module 2 sets belge_turu to "1", and skip and take are
// fixed, so each call asks for the same stretch of the list.
Json BelgeListesiBack::logoFisAlanlari(int modul, const BelgeFiltresi &filtre, const QString &aranan, qint64 saticiRef)
{
    Json f = Json::object();
    f["tarih1"] = QevDateTime::fromQDateTime(filtre.tarih1).toSqlText();
    f["tarih2"] = QevDateTime::fromQDateTime(filtre.tarih2).toSqlText();
    f["aranan"] = toStd(aranan);
    f["slsman_ref"] = std::to_string(saticiRef);
    f["belge_turu"] = modul == 2 ? "1" : "0";
    f["specode"] = "";
    f["cari_id"] = "-1";
    f["skip"] = "-1";
    f["take"] = "100";
    f["trCodeArray"] = toStd(trCodeGetir(modul));
    f["status"] = "-1";
    return f;
}

// Invoices and dispatch notes share one list of codes; every other module sends an empty list.
QString BelgeListesiBack::trCodeGetir(int modul)
{
    return modul == 2 || modul == 3 ? QStringLiteral("[1,2,3,4,5,6,7,8,9,10]") : QStringLiteral("[]");
}

// The right to see all documents comes first and gives -1 even when an argument was passed; then
// the argument counts, then the signed-in user's own reference. For a user with reference 7 and no
// such right, an argument of 5 gives 5 and no argument gives 7. Modules other than 1 to 3 have no
// such right, so the check is passed over for them.
qint64 BelgeListesiBack::saticiRefGetir(int modul, std::optional<qint64> arguman)
{
    const char *hepsi = modul == 1   ? "TUM_SIPARISLERI_GOREBILSIN"
                        : modul == 2 ? "TUM_FATURALARI_GOREBILSIN"
                        : modul == 3 ? "TUM_IRSALIYELERI_GOREBILSIN"
                                     : nullptr;
    if (hepsi && Yetki::hakVar("BELGE_YETKI", hepsi))
        return -1;
    if (arguman)
        return *arguman;
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    return QevAlan::tamSayiMetinDahil(kullanici, "CLIENT_SLSMAN_REF").value_or(-1);
}
