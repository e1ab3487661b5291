/*
 * Collects, edits and confirms the lines of a document in the local SQLite tables M_ORDER_LINE and
 * M_ORDER_FICHE. Lines first gather under a working list number in ORDFICHEREF: detayEkle settles
 * the variant and serial/lot choices and hands each resulting line to m_siparisDetay, and
 * fiyatGuncelleMethod sends stored lines through the same path with a new price. fisOnayla then
 * has fisYaz store the header and bind the lines to it in one transaction, and runs fisSonrasi for
 * the notification and the location. Coroutines that open dialogs watch their screen through a
 * QPointer and stop once it is gone.
 */
#include "faturafisislemleriback.h"
#include "classes/qevgorev.h"

#include "business/bllbildirim.h"
#include "business/bllclientgeopos.h"
#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_firma.h"

#include <QDebug>
#include <QPointer>
#include <chrono>
#include <cmath>
#include <qcorotimer.h>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

// An id other than 1 or 0 gives the paper entry, whose own ID is -1 whatever number came in.
Json eBelgeTuru(int id)
{
    switch (id) {
    case 1: return Json{{"ID", 1}, {"TEXT", "E-Fatura"}, {"PATH", "e-fatura.png"}};
    case 0: return Json{{"ID", 0}, {"TEXT", "E-Arşiv"}, {"PATH", "e-arsiv.png"}};
    default: return Json{{"ID", -1}, {"TEXT", "Kağıt fatura"}, {"PATH", "kagit-fatura.png"}};
    }
}

// A choice that came back from a picker: the rows, or none for an empty or cancelled one.
std::optional<Json> secilenSatirlar(const Json &donen)
{
    // Only a non-empty array counts as a choice; an object, a text or null from the picker is
    // treated like a cancelled one.
    if (!donen.is_array() || donen.empty())
        return std::nullopt;
    return donen;
}

bool sonlu(double v) { return std::isfinite(v); }

QString metinOlarak(const Json &v) { return QevAlan::duzMetin(v); }

// A text column of the header from a value of a caller's map; an empty text when absent.
std::string alanMetni(const Json &map, std::string_view key)
{
    const Json &v = QevAlan::deger(map, key);
    return v.is_null() ? std::string() : toStd(metinOlarak(v));
}

// Copies a customer column into the header when its value fits the header's column.
void kartAlaniKopyala(M_ORDER_FICHE &b, const M_CLCARD &cari, const char *kaynak, const char *hedef)
{
    // A value the header column refuses is logged and skipped, so one unsuitable customer field
    // does not stop the whole document.
    QString hata;
    if (!b.set(hedef, cari.get(kaynak), &hata))
        qWarning().noquote() << "Belge başlığına müşteri alanı yazılamadı:" << hedef << hata;
}

// A missing, zero, negative or non-finite rate becomes 1.0, so the result can be stored or divided
// by without a further test.
double kurOrani(const M_CURRENCY_TYPE &doviz)
{
    const double kur = doviz.getReal("EfektifSatis").value_or(1.0);
    return kur > 0 && sonlu(kur) ? kur : 1.0;
}

} // namespace

FaturaFisIslemleriBack::FaturaFisIslemleriBack() = default;
FaturaFisIslemleriBack::~FaturaFisIslemleriBack() = default;

// ---- e-document kind ---------------------------------------------------------------------

Json FaturaFisIslemleriBack::getFaturaTuru(const M_CLCARD &cari, qint64 belgeTuru, bool kagitFatura)
{
    const bool kagitYasak = QevAlan::sistemAyariAcik("KAGIT_FATURAYA_IZIN_VERME");
    // Paper that is not allowed is no choice the user made.
    const bool kagit = kagitFatura && !kagitYasak;
    const char *ayar = belgeTuru == 3 ? "E_IRSALIYE_TURU" : "E_FATURA_TURU";
    const bool eBelge = QevAlan::sistemAyariTamSayi(ayar, 0) == 1;
    // The optional is compared as it is: a customer without ACCEPTEINV equals neither 1 nor 0 and
    // falls through to paper, instead of being taken for a 0.
    const std::optional<qint64> mukellef = cari.getInt("ACCEPTEINV");

    int id = -1;
    if (mukellef == 1 && eBelge && !kagit)
        id = 1;
    else if (mukellef == 0 && eBelge && !kagit)
        id = 0;
    // Where paper is barred, the leftover -1 turns into 0 even if the e-document setting is off.
    // For example ACCEPTEINV 1 with the setting at 0 leaves id at -1, and the bar then makes it 0,
    // E-Arşiv.
    if (id == -1 && kagitYasak)
        id = 0;
    return eBelgeTuru(id);
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<DbResult<LINE_DETAILS>> FaturaFisIslemleriBack::detayListele(M_CLCARD cari, qint64 trCode,
                                                                         ListeleArgs args)
{
    // The placeholders are positional, so each optional clause below must push its value in the
    // same step that adds its text. Changing the order of one without the other would bind values
    // to the wrong columns.
    std::string kosul = "CLIENTREF = ? AND ORDFICHEREF = ?";
    BllSiparisDetay::ListeleArgs l;
    l.params = {cari.get("LOGICALREF"), Json(args.siparisID)};
    l.bosSatirlar = std::move(args.bosSatirlar);
    if (args.araSatisID) {
        kosul += " AND ARA_SATIS_ID = ?";
        l.params.push_back(*args.araSatisID);
    }
    if (args.trCode) {
        kosul += " AND TRCODE = ?";
        l.params.push_back(*args.trCode);
    }
    if (args.satirIsareti) {
        kosul += " AND SPEC_FIELD3 = ?";
        l.params.push_back(*args.satirIsareti);
    }
    // Three ids give "IN (?,?,?)". A list that is given but empty gives "IN ()", which SQLite
    // accepts and which matches no row, so it differs from a list that is not given and filters
    // nothing.
    if (args.pkIdleri) {
        kosul += " AND PK_ID IN (";
        for (size_t i = 0; i < args.pkIdleri->size(); ++i) {
            kosul += i ? ",?" : "?";
            l.params.push_back((*args.pkIdleri)[i]);
        }
        kosul += ")";
    }
    // The highest PK_ID comes first. The text goes last because the filters above must stay inside
    // the WHERE part.
    kosul += " ORDER BY PK_ID DESC";
    auto istek = m_siparisDetay.detayListele(std::move(kosul), trCode, std::move(l));
    co_return co_await std::move(istek);
}

QCoro::Task<DbResult<LINE_DETAILS>> FaturaFisIslemleriBack::detayListeleGirisCikis(M_CLCARD cari, qint64 trCode,
                                                                                   qint64 siparisID)
{
    auto istek = m_siparisDetay.detayListeleGirisCikis("CLIENTREF = ? AND ORDFICHEREF = ? ORDER BY PK_ID DESC", trCode,
                                                       {cari.get("LOGICALREF"), Json(siparisID)});
    co_return co_await std::move(istek);
}

// The answer has three states that callers must tell apart: an empty optional when nothing was
// chosen, a held JSON null when there is no page to open, and otherwise a non-empty array of the
// chosen rows.
QCoro::Task<std::optional<Json>> FaturaFisIslemleriBack::varyantSec(QObject *context, const Json &stok)
{
    const BllViewStokKarti::UrunEklemeOnayPageKurucu kurucu = BllViewStokKarti::urunEklemeOnayPageKurucu();
    QObject *sayfa = kurucu ? kurucu(stok, false) : nullptr;
    if (!sayfa) {
        qWarning().noquote() << "Varyant seçim sayfası bu programda yok.";
        co_return Json(); // null: no chooser
    }
    const Json donen = co_await m_dialogs->showPageInModal(context, sayfa);
    co_return secilenSatirlar(donen);
}

// Answers in the same three states as varyantSec. varyantIdleri holds the one variant whose
// entries are wanted, or is empty for an item without variants.
QCoro::Task<std::optional<Json>> FaturaFisIslemleriBack::seriLotSec(QObject *context, const Json &stok,
                                                                    const Json &varyantIdleri)
{
    const BllViewStokKarti::SeriLotListePageKurucu kurucu = BllViewStokKarti::seriLotListePageKurucu();
    QObject *sayfa = kurucu ? kurucu(1, stok, varyantIdleri, Json::array(), Json::array()) : nullptr;
    if (!sayfa) {
        qWarning().noquote() << "Seri/lot seçim sayfası bu programda yok.";
        co_return Json();
    }
    const Json donen = co_await m_dialogs->showPageInModal(context, sayfa);
    co_return secilenSatirlar(donen);
}

// Works in two stages: first all choices are gathered as pairs of variant and serial/lot entries,
// then one line is stored for each entry. The answer is 99 for a failure, 2 when a choice is
// missing or the screen has gone, 0 when the item fits no case, and otherwise the line class's
// code for the last line.
QCoro::Task<int> FaturaFisIslemleriBack::detayEkle(QObject *context, Json stokMap, M_CLCARD cari, double miktar,
                                                   qint64 trCode, std::optional<M_ITEM_PRICE_LIST> fiyat,
                                                   qint64 belgeTuru, double iskonto4, double iskonto5,
                                                   double iskonto6, EkleArgs args)
{
    // A null context means there is no screen to watch, so gitti() stays false. With a screen
    // given, the QPointer turns null when it is destroyed, and gitti() becomes true.
    const QPointer<QObject> ekran(context);
    const bool bagli = context != nullptr;
    auto gitti = [&] { return bagli && !ekran; };

    // The item may come wrapped under STOK_KARTI or as the map itself. From a wrapped one only the
    // inner card is used, so EKLENEN_MIKTAR and the other fields must be in there.
    const bool kartli = stokMap.is_object() && stokMap.contains("STOK_KARTI") && stokMap["STOK_KARTI"].is_object();
    Json stok = kartli ? std::move(stokMap["STOK_KARTI"]) : std::move(stokMap);
    if (!stok.is_object()) {
        qWarning() << "Satır eklenemedi: ürün bir harita değil";
        co_return 99;
    }
    // A quantity entered on the item wins over the argument: miktar 1 with EKLENEN_MIKTAR 5 gives
    // 5. Zero, a negative value or a missing field leaves the argument as it is.
    if (const double eklenen = QevAlan::ondalik(stok, "EKLENEN_MIKTAR").value_or(0); eklenen > 0)
        miktar = eklenen;
    // Orders never ask for serial/lot numbers.
    if (belgeTuru == 1)
        stok["TRACKTYPE"] = 0;

    // Read after the reset above, so that an order takes the path without a serial/lot page even
    // when the item is tracked.
    const qint64 takip = QevAlan::tamSayi(stok, "TRACKTYPE").value_or(0);
    const qint64 varyantli = QevAlan::tamSayi(stok, "CANCONFIGURE").value_or(0);
    // LOGICALREF 0 stands for no variant; fiyatGuncelleMethod passes the same 0 for lines that
    // have none.
    const Json varsayilanVaryant = args.varyantBilgisi ? *args.varyantBilgisi : Json{{"LOGICALREF", 0}, {"NAME", ""}};
    const Json verilenSeriLot = args.seriLotBilgisi ? *args.seriLotBilgisi : Json();

    // The texts of the alert of a missing choice, read when it is shown.
    const auto uyariBaslik = [] { return Static::getLangData("uyari"); };
    const auto uyariMetin = [] { return Static::getLangData("urun_takip_turu_sec"); };

    // (variant, serial/lot entries); an empty entry list is one line without serial/lot.
    std::vector<std::pair<Json, Json>> ciftler;
    // A variant given by the caller skips the page, and this whole branch with it.
    if (varyantli == 1 && !args.varyantBilgisi) {
        auto secim = varyantSec(context, stok);
        const std::optional<Json> varyantlar = co_await std::move(secim);
        // The screen may have closed while the dialog was open, and context is used again below.
        // This test has to follow each await that comes before such a use.
        if (gitti())
            co_return 2;
        // A held null means the page could not be opened, which is reported as an error, while an
        // empty optional below is the user's own cancelling and gets the alert. Without this test
        // the null would pass as a choice without rows.
        if (varyantlar && varyantlar->is_null()) {
            co_await m_dialogs->islemdeHataOlustu();
            co_return 2;
        }
        if (!varyantlar) {
            co_await m_dialogs->showAlert(context, uyariBaslik(), uyariMetin(), false);
            co_return 2;
        }
        if (takip > 0 && !args.seriLotBilgisi) {
            // No line is stored in this loop, so one missing choice can still cancel the whole
            // add. If the second of three variants is cancelled, the third is asked for all the
            // same, and then the alert is shown and 2 is answered.
            bool eksik = false;
            for (const Json &v : *varyantlar) {
                // The page gets the id of this variant alone, so the entries chosen there belong
                // to it and are paired with it below.
                const Json idler = Json::array({QevAlan::deger(v, "LOGICALREF")});
                auto seri = seriLotSec(context, stok, idler);
                const std::optional<Json> secilen = co_await std::move(seri);
                if (gitti())
                    co_return 2;
                if (secilen && secilen->is_null()) {
                    co_await m_dialogs->islemdeHataOlustu();
                    co_return 2;
                }
                if (secilen)
                    ciftler.emplace_back(v, *secilen);
                else
                    eksik = true;
            }
            if (eksik) {
                co_await m_dialogs->showAlert(context, uyariBaslik(), uyariMetin(), false);
                co_return 2;
            }
        } else {
            // A serial/lot entry from the caller goes with each chosen variant. Without one the
            // empty array still leads to one line for each variant.
            const Json tek = args.seriLotBilgisi ? Json::array({verilenSeriLot}) : Json::array();
            for (const Json &v : *varyantlar)
                ciftler.emplace_back(v, tek);
        }
    } else if (takip > 0 && !args.seriLotBilgisi && varyantli == 0) {
        // An item without variants passes an empty id list, and the chosen entries are later
        // paired with the default or given variant.
        auto seri = seriLotSec(context, stok, Json::array());
        const std::optional<Json> secilen = co_await std::move(seri);
        if (gitti())
            co_return 2;
        if (secilen && secilen->is_null()) {
            co_await m_dialogs->islemdeHataOlustu();
            co_return 2;
        }
        if (!secilen) {
            co_await m_dialogs->showAlert(context, uyariBaslik(), uyariMetin(), false);
            co_return 2;
        }
        ciftler.emplace_back(varsayilanVaryant, *secilen);
    } else if (args.varyantBilgisi || args.seriLotBilgisi || (takip == 0 && varyantli == 0)) {
        // Nothing is left to ask here: the caller brought a choice, or the item has neither
        // variants nor tracking. One pair results, with one entry or none.
        ciftler.emplace_back(varsayilanVaryant,
                             args.seriLotBilgisi ? Json::array({verilenSeriLot}) : Json::array());
    } else {
        // Reached without a choice from the caller when CANCONFIGURE is neither 0 nor 1, or when
        // TRACKTYPE is negative. No line is stored.
        co_return 0;
    }

    const qint64 satirTuru = args.lineType ? *args.lineType : (QevAlan::tamSayi(stok, "CARDTYPE") == 3 ? 5 : 0);
    const qint64 fiyatTipi = args.ptype.value_or(2);
    int sonKod = 0;
    for (const auto &[varyant, seriLotlar] : ciftler) {
        // The most specific quantity wins: the argument, then EKLENEN_MIKTAR, then the variant's
        // GIRILEN_MIKTAR, then the entry's KULLANILACAK_MIKTAR. With 1, 4, 3 and 2 in that order
        // the line gets 2. An entry without KULLANILACAK_MIKTAR gives 0 and does not fall back to
        // the variant's quantity.
        double ciftMiktari = miktar;
        if (const double girilen = QevAlan::ondalik(varyant, "GIRILEN_MIKTAR").value_or(0); girilen > 0)
            ciftMiktari = girilen;
        Json girisler = seriLotlar;
        // The null entry makes the loop below run once for a line without serial/lot; since it is
        // no object, the variant's quantity stands and seriLotBilgisi stays unset.
        if (girisler.empty())
            girisler.push_back(nullptr);
        for (const Json &giris : girisler) {
            double satirMiktari = ciftMiktari;
            BllSiparisDetay::EkleArgs e;
            if (giris.is_object()) {
                satirMiktari = QevAlan::ondalik(giris, "KULLANILACAK_MIKTAR").value_or(0.0);
                e.seriLotBilgisi = giris;
            }
            e.logicalref = args.logicalref;
            e.specode5 = args.specode5;
            e.tkk = args.tkk;
            e.tkkSonrakiAsamaJson = args.sonrakiAsama;
            e.specode = args.specode;
            e.mtype = belgeTuru;
            e.depoID = args.depoID;
            e.iade = args.iade;
            e.ordTransref = args.ordTransref;
            e.demandLineRef = args.demandLineRef;
            e.dempeggetAmnt = args.dempeggetAmnt;
            e.tarih = args.tarih;
            e.satirPkId = args.satirPkId;
            e.satirIsareti = args.satirIsareti;
            e.yalnizKimlik = true; // only the stored line's PK_ID is read below
            // Must be read before the call below, because the last pass moves stok away.
            const qint64 takipTuru = QevAlan::tamSayi(stok, "TRACKTYPE").value_or(0);
            // The last line takes the item and the customer themselves (one line in most adds).
            const bool son = &varyant == &ciftler.back().first && &giris == &girisler.back();
            auto ekleme = m_siparisDetay.siparisDetayEkle(
                son ? std::move(stok) : Json(stok), son ? std::move(cari) : M_CLCARD(cari), args.siparisID, satirMiktari, fiyat, args.iskonto1, args.iskonto2, args.iskonto3,
                args.satirAciklama, 1, trCode, satirTuru, args.araSatisID, fiyatTipi, takipTuru, varyant, args.siteID,
                iskonto4, iskonto5, iskonto6, std::move(e));
            const IslemSonucu sonuc = co_await std::move(ekleme);
            if (gitti())
                co_return 2;
            // The line class answers 0 for a failed database or item row: a failure here,
            // and one failed line of several is the answer.
            const qint64 kod = sonuc.Sonuc.value_or(99);
            // The caller gets the keys of lines answered with 1 only. Keys collected before a
            // later line fails stay in the list, so the caller can tell which lines were stored
            // although the answer is 99.
            if (args.saklananSatirlar && kod == 1)
                if (const std::optional<qint64> pk = QevAlan::tamSayi(sonuc.SonucJSON, "PK_ID"))
                    args.saklananSatirlar->push_back(*pk);
            // A failure sticks while the remaining lines are still added: the codes 1, 0, 1 make
            // sonKod 1, then 99, then 99. Without a failure the last line's code is the answer.
            if (sonKod != 99)
                sonKod = kod == 0 ? 99 : int(kod);
        }
    }
    co_return sonKod;
}

DbStatus FaturaFisIslemleriBack::detaySil(qint64 pkId, qint64 siparisID)
{
    // The document number is part of the condition, so a PK_ID belonging to another document
    // deletes nothing.
    return m_siparisDetay.delete_(Json{{"PK_ID", pkId}, {"ORDFICHEREF", siparisID}});
}

DbStatus FaturaFisIslemleriBack::detaylariSil(qint64 siparisID, qint64 cariRef, std::optional<qint64> araSatisID)
{
    // Without araSatisID all lines of this customer in the document are deleted; with it only
    // those of that one sub-sale.
    Json kosul{{"ORDFICHEREF", siparisID}, {"CLIENTREF", cariRef}};
    if (araSatisID)
        kosul["ARA_SATIS_ID"] = *araSatisID;
    return m_siparisDetay.delete_(kosul);
}

// Gives each list a reserve number in a range of its own: -5 becomes -1,000,000,005, document 7
// becomes -2,000,000,007 and 0 becomes -2,000,000,000. The two ranges stay apart as long as
// working list numbers are above -1,000,000,000.
qint64 FaturaFisIslemleriBack::yedekListe(qint64 siparisID)
{
    // Working lists are small negative numbers, documents positive ones.
    return siparisID < 0 ? siparisID - 1'000'000'000 : -2'000'000'000 - siparisID;
}

DbStatus FaturaFisIslemleriBack::detaylariTasi(qint64 kaynak, qint64 hedef, qint64 cariRef)
{
    // The placeholders take the target first and the source second, the reverse of the method's
    // own parameters. No line matching is still a success, since an UPDATE without hits is no SQL
    // error.
    return QevSqlite::exec("UPDATE M_ORDER_LINE SET ORDFICHEREF = ? WHERE ORDFICHEREF = ? AND CLIENTREF = ?",
                           DbParams{Json(hedef), Json(kaynak), Json(cariRef)});
}

QCoro::Task<bool> FaturaFisIslemleriBack::detayGuncelle(Json satir, qint64 belgeTuru, bool iade, qint64 trCode,
                                                        GuncelleArgs args)
{
    // The VAT is cleared on this coroutine's own copy, before the row is handed on for the update;
    // the caller's row keeps its value.
    if (belgeTuru < 1 && args.mtypeSifirdanKucukseKdvSifiraCekilecek && satir.is_object())
        satir["VAT"] = 0.0;
    BllSiparisDetay::GuncelleArgs g;
    g.depoID = args.depoID;
    auto istek = m_siparisDetay.siparisDetayGuncelle(std::move(satir), belgeTuru, iade, trCode, std::move(g));
    co_return co_await std::move(istek);
}

FaturaFisIslemleriBack::YuzdeFiyat FaturaFisIslemleriBack::fiyatIndirimiIskontoKontrol(double x,
                                                                                       std::optional<double> tPrice)
{
    // A new price x below the held price t is shown as a discount on t: x 80 and t 100 give price
    // 100 and discount 20. With x 120 the price becomes 120 and the discount 0. A missing t counts
    // as 1, and a t of zero or less leaves x as it is.
    const double t = tPrice.value_or(1.0);
    YuzdeFiyat r;
    if (sonlu(x) && sonlu(t) && x < t && t > 0) {
        r.fiyat = t;
        r.iskonto1 = Ortak::inputFormatMoney(Json((t - x) * 100 / t));
    } else {
        r.fiyat = x;
        r.iskonto1 = 0;
    }
    return r;
}

// For each line a new price is looked up and the line is sent through detayEkle again with its own
// variant, serial/lot, discounts and notes. fiyatCari decides the price and the general discount,
// satirCari is the customer passed on for the line. The answer counts the lines that detayEkle
// answered with 1, also when the screen goes away halfway.
QCoro::Task<int> FaturaFisIslemleriBack::fiyatGuncelleMethod(QObject *context, qint64 trCode,
                                                             std::vector<M_ORDER_LINE> satirlar, M_CLCARD fiyatCari,
                                                             std::optional<qint64> odemePlani, M_CLCARD satirCari,
                                                             qint64 belgeTuru)
{
    const QPointer<QObject> ekran(context);
    const bool bagli = context != nullptr;
    auto gitti = [&] { return bagli && !ekran; };
    const bool yuzdeOlarak = QevAlan::sistemAyariAcik("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT");
    const double cariIskonto = fiyatCari.getReal("DISCRATE").value_or(0);

    int yenilenen = 0;
    for (const M_ORDER_LINE &satir : satirlar) {
        // The screen keeps drawing between lines.
        co_await QCoro::sleepFor(0ms);
        if (gitti())
            co_return yenilenen;
        // A line without an item reference cannot be priced; it is skipped and not counted.
        const std::optional<qint64> stokRef = satir.getInt("STOCKREF");
        const std::optional<qint64> birimRef = satir.getInt("UOMREF");
        if (!stokRef)
            continue;
        auto secim = m_stokFiyat.stokFiyatGetir(fiyatCari, *stokRef, 2, birimRef.value_or(0), 1.0, std::nullopt,
                                                odemePlani);
        M_ITEM_PRICE_LIST yeniFiyat = co_await std::move(secim);
        if (gitti())
            co_return yenilenen;

        BaseRepository::GetAllArgs a;
        // The item is looked up together with the line's unit, so that the row taken by front()
        // below is the item in the unit the line was entered in.
        a.entity = Json{{"LOGICALREF", *stokRef}, {"UNITLINEREF", satir.get("UOMREF")}};
        const DbResult<Rows> stoklar = m_viewStokKarti.getAll(a);
        // A failed query and an item that is not found are treated alike: this line keeps its old
        // price and the others go on.
        if (!stoklar || stoklar->empty())
            continue;

        EkleArgs e;
        // The entry is rebuilt from the line's own columns in the form that the serial/lot page
        // would return. KULLANILACAK_MIKTAR has to carry the line's AMOUNT, because detayEkle
        // takes the quantity from it and gets 0.0 as its argument below.
        if (satir.getInt("SERI_LOT_ID").value_or(0) >= 1) {
            e.seriLotBilgisi = Json{{"SLREF", satir.get("SERI_LOT_ID")},
                                    {"SERI_LOT_CODE", satir.get("SERI_LOT_NO")},
                                    {"STTRANSREF", satir.get("SERILOT_GIREN_STLINE_ID")},
                                    {"LOGICALREF", satir.get("SERILOT_GIREN_LINE_ID")},
                                    {"AMOUNT", satir.get("SERILOT_GIREN_MIKTAR")},
                                    {"KULLANILACAK_MIKTAR", satir.get("AMOUNT")}};
        }
        // Set even for a line without a variant, where LOGICALREF is 0: a given variant keeps
        // detayEkle from opening the variant page.
        e.varyantBilgisi = Json{{"LOGICALREF", satir.getInt("VARIANTREF").value_or(0)},
                                {"CODE", satir.get("VARIANT_KODU")},
                                {"NAME", satir.get("VARIANT_ACIKLAMA")}};
        e.araSatisID = satir.getInt("ARA_SATIS_ID");
        e.satirPkId = satir.getInt("PK_ID");
        // The same line must be found again: its own campaign mark, special code and note.
        e.siteID = satir.getInt("SITEID").value_or(0);
        e.specode = satir.getText("SPECODE").value_or("");
        e.satirAciklama = satir.getText("LINEEXP").value_or("");
        // The line's quantity is already in its unit: the item's factor is not applied again.
        e.specode5 = false;
        e.iskonto1 = satir.getReal("DISCOUNT1").value_or(0);
        e.iskonto2 = satir.getReal("DISCOUNT2").value_or(0);
        e.iskonto3 = satir.getReal("DISCOUNT3").value_or(0);
        // Has to come after the line's own value is copied, as the customer's rate replaces it:
        // DISCOUNT3 5 with DISCRATE 10 gives 10. A rate of 0 leaves the 5.
        if (cariIskonto > 0)
            e.iskonto3 = cariIskonto;

        if (yuzdeOlarak) {
            // The new price as the line would hold it: in local money, VAT as the line has it.
            const double kdv = satir.getReal("VAT").value_or(0);
            double x = yeniFiyat.getReal("PRICE").value_or(0);
            const qint64 doviz = yeniFiyat.getInt("CURRENCY").value_or(0);
            // The comparison with TPRICE below only makes sense in one currency, so a foreign
            // price is converted first. Without a local currency on the firm's record, 160 is
            // assumed.
            if (doviz != Static::firma().getInt("LOCALCTYP").value_or(160))
                x = BllDovizCins::dovizHesapla(doviz, x, false).tutar;
            const qint64 satirKdvDahil = satir.getInt("VATINC").value_or(0);
            const qint64 fiyatKdvDahil = yeniFiyat.getInt("INCVAT").value_or(satirKdvDahil);
            // Brings the price to the VAT mode of the line: 118 with VAT included at 18 percent
            // becomes 118 / 1.18 = 100 for a line without it. A price that does not tell its mode
            // was given the line's own above, so neither case applies.
            if (fiyatKdvDahil == 1 && satirKdvDahil == 0)
                x /= 1 + kdv / 100;
            else if (fiyatKdvDahil == 0 && satirKdvDahil == 1)
                x *= 1 + kdv / 100;
            const YuzdeFiyat y = fiyatIndirimiIskontoKontrol(x, satir.getReal("TPRICE"));
            // Replaced also when the price has not fallen. The discount is then 0, so the line's
            // earlier discount 1 is not taken off the new price as well.
            e.iskonto1 = y.iskonto1;
            // For a finite price the two differ only when it was turned into a discount. Otherwise
            // yeniFiyat goes on unchanged, with its own currency and VAT mode.
            if (y.fiyat != x) {
                // The list price stays, in local money as the line holds it; the
                // reduction is discount 1 only.
                M_ITEM_PRICE_LIST liste;
                // A fresh record is filled, because y.fiyat is already in local money and in the
                // line's VAT mode. Keeping the old CURRENCY or INCVAT beside it would describe the
                // amount wrongly.
                liste.set("PRICE", y.fiyat);
                liste.set("INCVAT", satirKdvDahil);
                liste.set("CURRENCY", Static::firma().getInt("LOCALCTYP").value_or(160));
                liste.set("LOGICALREF", yeniFiyat.get("LOGICALREF"));
                yeniFiyat = liste;
            }
        }

        auto ekleme = detayEkle(context, stoklar->front(), satirCari, 0.0, trCode, yeniFiyat, belgeTuru,
                                satir.getReal("DISCOUNT4").value_or(0), satir.getReal("DISCOUNT5").value_or(0),
                                satir.getReal("DISCOUNT6").value_or(0), std::move(e));
        const int kod = co_await std::move(ekleme);
        if (gitti())
            co_return yenilenen;
        // Lines that failed or were given up are not counted, so the caller can compare the number
        // with that of the lines passed in.
        if (kod == 1)
            ++yenilenen;
    }
    co_return yenilenen;
}

DbStatus FaturaFisIslemleriBack::teslimTarihiIslemi(qint64 cariRef, qint64 siparisID, const QDateTime &tarih)
{
    // The moment is turned to local time before it becomes text, which can change the day: 21:30
    // UTC is 00:30 of the next day at UTC+3.
    const std::string metin = QevDateTime::fromQDateTime(tarih.toLocalTime()).toIso();
    return QevSqlite::exec("UPDATE M_ORDER_LINE SET DUEDATE = ? WHERE CLIENTREF = ? AND ORDFICHEREF = ?",
                           {metin, cariRef, siparisID});
}

DbStatus FaturaFisIslemleriBack::rezerveIslemi(qint64 cariRef, qint64 siparisID, const QDateTime &tarih)
{
    const std::string metin = QevDateTime::fromQDateTime(tarih.toLocalTime()).toIso();
    // RESERVEAMOUNT = AMOUNT is evaluated for each row, so each line reserves its own full
    // quantity, and repeating the call takes over quantities changed since.
    return QevSqlite::exec("UPDATE M_ORDER_LINE SET DORESERVE = 1, RESERVEDATE = ?, RESERVEAMOUNT = AMOUNT "
                           "WHERE CLIENTREF = ? AND ORDFICHEREF = ?",
                           {metin, cariRef, siparisID});
}

QCoro::Task<Json> FaturaFisIslemleriBack::stokAra(QString aranan, qint64 belgeTuru, AraArgs args)
{
    if (args.online) {
        OnlineStokAraSecenekleri s;
        s.stokID = args.stokID;
        auto istek = m_viewStokKarti.onlineStokAra(aranan, QString(), -1, s);
        const Json sonuc = co_await std::move(istek);
        // The caller gets an empty array both for no hits and for a failed request; only this flag
        // tells them apart. It is set here but not cleared, so the caller must start it at false.
        if (!sonuc.is_array() && args.basarisiz)
            *args.basarisiz = true;
        co_return sonuc.is_array() ? sonuc : Json::array();
    }
    StokAraSecenekleri s;
    s.aramaParametreleri = args.aramaParametreleri;
    s.iade = args.iade;
    const DbResult<Rows> rows = m_viewStokKarti.stokAra(aranan, StokAraEkKosul{}, int(belgeTuru), s);
    if (!rows) {
        qWarning().noquote() << "Ürün araması yapılamadı:" << rows.error();
        co_return Json::array();
    }
    // Starts as an array, since a default Json is null: a search without hits must give an empty
    // list, the same shape as the online branch.
    Json liste = Json::array();
    for (const Json &r : *rows)
        liste.push_back(r);
    co_return liste;
}

DbStatus FaturaFisIslemleriBack::genelIndirimUygula(const Json &indirim, const LINE_DETAILS &toplamlar)
{
    const bool tutarsal = QevAlan::bayrak(indirim, "tutarsalIndirim").value_or(false);
    const double deger = QevAlan::ondalik(indirim, "indirimDegeri").value_or(0.0);
    if (!sonlu(deger))
        return DbStatus::failure(QStringLiteral("indirim değeri bir sayı değil"));

    // The early returns below leave without a commit, so if one line fails, the lines updated
    // before it keep their old discounts too.
    QevSqlite::Transaction islem;
    if (!islem.ok())
        return DbStatus::failure(islem.error());
    if (tutarsal) {
        const double genelToplam = toplamlar.tutar("GENEL_TOPLAM");
        // An amount is spread as one percentage over all lines: 50 off a total of 1000 is 100 * 50
        // / 1000 = 5 in each DISCOUNT1. The other five discounts are not touched in this mode. A
        // zero total gives infinity or NaN here, not a crash, and is caught next.
        const double oran = 100 * deger / genelToplam;
        // A document without a total has nothing to take the amount off.
        if (genelToplam == 0 || !sonlu(oran))
            return DbStatus();
        for (const M_ORDER_LINE &s : toplamlar.DETAYLAR) {
            const DbStatus d = QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT1 = ? WHERE PK_ID = ?",
                                               {oran, s.get("PK_ID")});
            if (!d)
                return d;
        }
        return islem.commit();
    }
    // The order of the keys must match DISCOUNT2 to DISCOUNT6 in the statement below. A missing
    // rate counts as 0, so this mode overwrites all six: 10 with indirim2 at 5 stores 10, 5, 0, 0,
    // 0, 0.
    DbParams oranlar{deger};
    for (const char *k : {"indirim2", "indirim3", "indirim4", "indirim5", "indirim6"}) {
        const double v = QevAlan::ondalik(indirim, k).value_or(0.0);
        if (!sonlu(v))
            return DbStatus::failure(QStringLiteral("indirim oranı bir sayı değil"));
        oranlar.push_back(v);
    }
    for (const M_ORDER_LINE &s : toplamlar.DETAYLAR) {
        // A copy for each line, because the PK_ID is appended as the seventh value and must not
        // pile up in oranlar.
        DbParams p = oranlar;
        p.push_back(s.get("PK_ID"));
        const DbStatus d = QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT1 = ?, DISCOUNT2 = ?, DISCOUNT3 = ?, "
                                           "DISCOUNT4 = ?, DISCOUNT5 = ?, DISCOUNT6 = ? WHERE PK_ID = ?",
                                           p);
        if (!d)
            return d;
    }
    return islem.commit();
}

DbStatus FaturaFisIslemleriBack::siparisGuncelle(const LINE_DETAILS &toplamlar, qint64 pkId)
{
    // An empty header serves only to carry the totals, so that they are worked out by the same
    // basligaYaz as for a new document. Just the seven listed columns go into the row, and the
    // rest of the stored header is left alone.
    M_ORDER_FICHE b;
    toplamlar.basligaYaz(b);
    Json satir{{"PK_ID", pkId}};
    for (const char *k : {"TOTALDISCOUNTS", "TOTALDISCOUNTED", "TOTALVAT", "GROSSTOTAL", "TOTALADDTAX", "NETTOTAL", "TRNET"})
        satir[k] = b.get(k);
    const DbResult<qint64> degisen = m_siparisBaslik.updateOwnColumns(satir);
    if (!degisen)
        return DbStatus::failure(degisen.error());
    // An UPDATE that matches no row is no SQL error, so a missing document has to be recognised by
    // the count of changed rows.
    if (*degisen == 0)
        return DbStatus::failure(QStringLiteral("%1 numaralı belge yok").arg(pkId));
    return DbStatus();
}

std::vector<M_BANK_ACC> FaturaFisIslemleriBack::bankaHesaplari() const
{
    std::vector<M_BANK_ACC> hesaplar;
    // An account that cannot be read is logged and left out, so the result can be shorter than the
    // stored rows.
    for (const Json &r : m_bankaHesap.yetkiliBankaHesaplari(Json{{"SPECODE", "POS"}})) {
        auto h = M_BANK_ACC::fromJson(r);
        if (h)
            hesaplar.push_back(std::move(*h));
        else
            qWarning().noquote() << "Banka hesabı okunamadı:" << h.error();
    }
    return hesaplar;
}

// ---- confirmation ------------------------------------------------------------------------

M_ORDER_FICHE FaturaFisIslemleriBack::fisBasligiOlustur(const LINE_DETAILS &toplamlar, const M_CLCARD &cari,
                                                        qint64 belgeTuru, qint64 trCode, qint64 dovizTipi,
                                                        const QString &belgeNo, const OnaylaArgs &args)
{
    // Without a stored user the object is empty, and the user's fields below fall back to their
    // defaults instead of failing.
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    const Json alanlar = args.parametreler && args.parametreler->is_object() ? *args.parametreler : Json::object();
    const double genelToplam = toplamlar.tutar("GENEL_TOPLAM");

    M_ORDER_FICHE b;
    b.set("M_TYPE", belgeTuru);
    const std::string fisNo = alanMetni(alanlar, "FIS_NO");
    // The trimmed text only decides whether a number was given; what is stored keeps its spaces. A
    // blank one is replaced by a new GUID, and fisSonrasi later passes this number on with the
    // location.
    b.set("FICHENO", QString::fromStdString(fisNo).trimmed().isEmpty() ? toStd(Ortak::createGuid()) : fisNo);
    if (args.tarih && args.tarih->isValid())
        b.setDateTime("DATE_", QevDateTime::fromQDateTime(args.tarih->toLocalTime()));
    b.set("TRCODE", trCode);
    // The fallback to belgeNo applies only when BELGE_NO is null or absent. An empty text given by
    // the caller is kept as the document's number.
    b.set("DOCODE", QevAlan::deger(alanlar, "BELGE_NO").is_null() ? toStd(belgeNo) : alanMetni(alanlar, "BELGE_NO"));
    b.set("CLIENTREF", cari.get("LOGICALREF"));
    b.set("CLIENT_CODE", cari.getText("CODE").value_or(""));
    b.set("ADDDISCOUNTS", 0.0);
    // Stays ahead of the currency block, which sets TRNET itself: whatever this call writes there
    // is replaced below.
    toplamlar.basligaYaz(b);
    // With an approval result its codes count alone: one missing there becomes an empty text and
    // does not fall back to the user's code or the caller's map.
    if (args.islemSonucJson) {
        b.set("CYPHCODE", QevAlan::metin(*args.islemSonucJson, "YETKI_KOD").value_or(""));
        b.set("SPECODE", QevAlan::metin(*args.islemSonucJson, "OZEL_KOD").value_or(""));
    } else {
        if (const std::optional<std::string> kod = QevAlan::metin(personel, "CYPHCODE"))
            b.set("CYPHCODE", *kod);
        b.set("SPECODE", alanMetni(alanlar, "OZEL_KOD"));
    }

    // The document currency and the firm's report currency, both from the grand total.
    const DovizIslem belgeDovizi = BllDovizCins::dovizHesapla(dovizTipi, genelToplam, true);
    const DovizIslem raporDovizi = BllDovizCins::dovizHesapla(-1, genelToplam, true);
    b.set("TRCURR", belgeDovizi.doviz.getInt("DovizTipi").value_or(0));
    b.set("LINEEXCTYP", belgeDovizi.kurTipi);
    b.set("GENEXCTYP", belgeDovizi.kurTipi);
    // Only rate kind 2 stores a rate and an amount in the document currency. Others get 0 in both,
    // and fisYaz relies on this when it reads a TRRATE of 0 as a divisor of 1.
    const bool yabanci = belgeDovizi.kurTipi == 2;
    b.set("TRRATE", yabanci ? kurOrani(belgeDovizi.doviz) : 0.0);
    b.set("TRNET", yabanci && sonlu(belgeDovizi.tutar) ? belgeDovizi.tutar : 0.0);
    b.set("REPORTRATE", kurOrani(raporDovizi.doviz));
    b.set("REPORTNET", sonlu(raporDovizi.tutar) ? raporDovizi.tutar : 0.0);

    b.set("PAYMENTTYPE", cari.getInt("PAYMENTTYPE").value_or(0));
    if (args.teklifGuncelleme)
        b.set("WFSTATUS", 1);
    b.set("RECVREF", args.sevkHesapCarisi ? QevAlan::tamSayi(*args.sevkHesapCarisi, "LOGICALREF").value_or(0) : 0);
    b.set("GENEXP1", alanMetni(alanlar, "ACIKLAMA1"));
    b.set("GENEXP2", alanMetni(alanlar, "ACIKLAMA2"));
    b.set("GENEXP3", alanMetni(alanlar, "ACIKLAMA3"));
    b.set("GENEXP4", "");
    kartAlaniKopyala(b, cari, "DELIVERYFIRM", "SHPAGNCOD");
    kartAlaniKopyala(b, cari, "DELIVERYMETHOD", "SHPTYPCOD");
    const qint64 kullaniciSatici = QevAlan::tamSayi(personel, "SLSMAN_REF").value_or(0);
    // A salesman given by the caller is taken as it is, even 0. Otherwise the user's own is used
    // if it is at least 1.
    b.set("SALESMANREF", args.slsmanRef ? *args.slsmanRef : (kullaniciSatici >= 1 ? kullaniciSatici : 0));
    // Warehouse 0 is a valid choice here. Only a missing or negative number falls back to the
    // user's warehouse.
    if (args.depoID && *args.depoID >= 0)
        b.set("SOURCEINDEX", *args.depoID);
    else
        b.set("SOURCEINDEX", QevAlan::deger(personel, "WAREHOUSE_REF"));
    b.set("STATUS", args.status);
    qint64 odeme = cari.getInt("PAYMENTREF").value_or(0);
    // A chosen plan replaces the customer's even if it has no usable reference: customer plan 12
    // with a chosen LOGICALREF of -1 gives 0, not 12. With 0 fisYaz leaves the lines' own
    // PAYDEFREF untouched.
    if (args.odemePlani) {
        odeme = QevAlan::tamSayi(*args.odemePlani, "LOGICALREF").value_or(0);
        if (odeme < 1)
            odeme = 0;
    }
    b.set("PAYDEFREF", odeme);
    if (args.accepteInv >= 0)
        b.set("ACCEPTEINV", args.accepteInv);
    const Json &vade = QevAlan::deger(alanlar, "VADE_TARIHI");
    // The due date is taken only from an ISO text that parses to a valid date; anything else is
    // dropped without an error, and the column is not set.
    if (vade.is_string()) {
        if (const std::optional<QevDateTime> t = QevDateTime::fromIso(vade.get<std::string>()); t && t->isValid())
            b.setDateTime("POFFERBEGDT", *t);
    }
    for (const char *k : {"TRADINGGRP", "EINVOICEID", "PROFILEID", "EINVOICETYP", "SENDMOD"})
        kartAlaniKopyala(b, cari, k, k);
    if (belgeTuru == 1 || belgeTuru == 2)
        kartAlaniKopyala(b, cari, "INSTEADOFDESP", "INSTEADOFDESP");
    else
        b.set("INSTEADOFDESP", 0);
    b.set("SHIPINFOREF", QevAlan::tamSayi(QevAlan::deger(alanlar, "SEVK_ADRESI"), "LOGICALREF").value_or(0));
    b.set("LOGICALREF", args.logicalref);
    b.set("BRANCH", QevAlan::tamSayi(personel, "BRANCH_ID").value_or(0));
    b.set("DEPARTMENT", QevAlan::tamSayi(personel, "DEPARTMENT_ID").value_or(0));
    b.set("FACTORYNR", QevAlan::tamSayi(personel, "FACTNR").value_or(0));
    b.set("SOURCECOSTGRP", QevAlan::tamSayi(personel, "COSTGRP").value_or(0));
    // A new version of an ERP document waits until its old one has left the ERP; it is held
    // in the very commit that stores it, so no upload can see it before.
    b.set("IS_SYNC", args.bekletilsin ? 3 : 0);
    b.set("PROJECTREF", args.projeId);
    b.set("UPDCURR", QevAlan::tamSayiMetinDahil(alanlar, "UPDCURR").value_or(0));
    b.set("UPDTRCURR", QevAlan::tamSayiMetinDahil(alanlar, "UPDTRCURR").value_or(0));
    // Without such a customer the column gets an empty object, so that its text can still be
    // parsed as JSON.
    b.set("TORBA_CARI_JSON", args.torbaCari ? args.torbaCari->dump() : std::string("{}"));
    return b;
}

QCoro::Task<DbResult<M_ORDER_FICHE>> FaturaFisIslemleriBack::fisOnayla(LINE_DETAILS toplamlar, M_CLCARD &cari,
                                                                       qint64 belgeTuru, qint64 trCode,
                                                                       qint64 dovizTipi, bool onTanimliCari,
                                                                       qint64 araSatisID, QString belgeNo,
                                                                       OnaylaArgs args)
{
    // Gives the header as it would be stored, without writing anything. It has no PK_ID, since
    // that exists only after the insert.
    if (args.returnValue)
        co_return fisBasligiOlustur(toplamlar, cari, belgeTuru, trCode, dovizTipi, belgeNo, args);
    // Taken before fisYaz, which replaces cari with the updated card on success.
    const Json cariRef = cari.get("LOGICALREF");
    DbResult<M_ORDER_FICHE> yazilan =
        fisYaz(toplamlar, cari, belgeTuru, trCode, dovizTipi, onTanimliCari, araSatisID, belgeNo, args);
    if (!yazilan)
        co_return yazilan;
    // From here on this object (the screen's) may be gone: only copies are used.
    M_ORDER_FICHE baslik = *yazilan;
    // The notification is left out for the predefined customer even when args.bildirim asks for
    // it; the location is written in both cases.
    auto sonra = fisSonrasi(baslik, QevAlan::tamSayi(cariRef).value_or(0), belgeTuru, trCode,
                            !onTanimliCari && args.bildirim);
    // The document is already committed here, so not waiting changes only when the caller gets its
    // answer. The outcome of the follow-up does not enter the result in either case.
    if (args.sonrasiBeklenmesin) {
        QevGorev::baslat(std::move(sonra));
        co_return baslik;
    }
    co_await std::move(sonra);
    co_return baslik;
}

DbResult<M_ORDER_FICHE> FaturaFisIslemleriBack::fisYaz(const LINE_DETAILS &toplamlar, M_CLCARD &cari,
                                                       qint64 belgeTuru, qint64 trCode, qint64 dovizTipi,
                                                       bool onTanimliCari, qint64 araSatisID,
                                                       const QString &belgeNo, const OnaylaArgs &args)
{
    using R = DbResult<M_ORDER_FICHE>;
    M_ORDER_FICHE baslik = fisBasligiOlustur(toplamlar, cari, belgeTuru, trCode, dovizTipi, belgeNo, args);
    const double genelToplam = toplamlar.tutar("GENEL_TOPLAM");
    // Refused before the transaction starts, because a NaN or infinite total would go on into the
    // customer's balance.
    if (!sonlu(genelToplam))
        return R::failure(QStringLiteral("belge toplamı bir sayı değil"));
    const Json cariRef = cari.get("LOGICALREF");
    // For the predefined customer the working lines are looked up under its own id, not under that
    // of the card passed in. The binding below must use this id, or it would find no lines.
    const qint64 satirCarisi = onTanimliCari ? m_cariKart.onTanimliCariId() : cari.getInt("LOGICALREF").value_or(0);
    // The balances are changed on a copy that goes back to the caller only after the commit, so a
    // failed confirmation leaves the caller's card as it was.
    M_CLCARD yeniKart = cari;

    // Everything up to the binding is one transaction: a failure leaves no header without
    // lines, no balance or stock moved, and the lines in the working list.
    {
        QevSqlite::Transaction islem;
        if (!islem.ok())
            return R::failure(islem.error());

        BaseRepository::UpsertArgs ekle;
        ekle.insert = true;
        const auto eklenen = m_siparisBaslik.insertOrUpdate(baslik.toJson(), ekle);
        if (!eklenen)
            return R::failure(eklenen.error());
        // A success without a key counts as a failure, because the lines could not be bound to the
        // header without it.
        if (!eklenen->has_value())
            return R::failure(QStringLiteral("M_ORDER_FICHE yok"));
        const qint64 pk = **eklenen;

        const bool giderFatura = trCode == 1 || trCode == 7 || trCode == 8;
        if (belgeTuru == 2 && giderFatura) {
            // A local document has no rate: its currency balance moves by the total itself.
            const double kur = baslik.getReal("TRRATE").value_or(0);
            // A total of 3500 at a rate of 35 moves the currency balance by 100. With trCode 1
            // that is 3500 more CREDIT and 100 less balance, with 7 or 8 it is 3500 more DEBIT and
            // 100 more balance.
            const double dovizli = genelToplam / (kur > 0 ? kur : 1.0);
            const double bakiye = yeniKart.getReal("DOVIZLI_BAKIYE").value_or(0);
            // Holds only the key and the columns that change, so the card's other stored columns
            // are not overwritten with values from the caller's copy.
            Json degisen{{"LOGICALREF", cariRef}};
            if (trCode == 1) {
                yeniKart.set("CREDIT", yeniKart.getReal("CREDIT").value_or(0) + genelToplam);
                yeniKart.set("DOVIZLI_BAKIYE", bakiye - dovizli);
                degisen["CREDIT"] = yeniKart.get("CREDIT");
            } else {
                yeniKart.set("DEBIT", yeniKart.getReal("DEBIT").value_or(0) + genelToplam);
                yeniKart.set("DOVIZLI_BAKIYE", bakiye + dovizli);
                degisen["DEBIT"] = yeniKart.get("DEBIT");
            }
            degisen["DOVIZLI_BAKIYE"] = yeniKart.get("DOVIZLI_BAKIYE");
            const DbResult<qint64> yazilan = m_cariKart.updateOwnColumns(degisen, "LOGICALREF");
            if (!yazilan)
                return R::failure(yazilan.error());
        }

        if ((belgeTuru == 2 || belgeTuru == 3) && giderFatura && QevAlan::sistemAyariAcik("SATISTA_STOK_GUNCELLENSIN")) {
            const bool depoYok = !args.depoID || *args.depoID == -1;
            // The sign turns the line's quantity into the change of KALAN: AMOUNT 3 adds 3 for
            // trCode 1 and takes 3 off for 7 and 8.
            const double yon = trCode == 1 ? 1.0 : -1.0;
            // IFNULL is needed because NULL plus a number stays NULL in SQL, so an item without a
            // stored quantity would not start counting from 0.
            const std::string sql = depoYok ? "UPDATE M_ITEMS SET KALAN = IFNULL(KALAN, 0) + ?, "
                                              "CIKIS = IFNULL(CIKIS, 0) + ? WHERE LOGICALREF = ?"
                                            : "UPDATE M_ITEMS SET KALAN = IFNULL(KALAN, 0) + ? WHERE LOGICALREF = ?";
            for (const M_ORDER_LINE &s : toplamlar.DETAYLAR) {
                const double miktar = yon * s.getReal("AMOUNT").value_or(0);
                if (!sonlu(miktar))
                    return R::failure(QStringLiteral("satır miktarı bir sayı değil"));
                // The list must fit the statement chosen above: it takes the quantity twice
                // without a warehouse and once with one, followed by the item.
                const DbParams p = depoYok ? DbParams{miktar, miktar, s.get("STOCKREF")} : DbParams{miktar, s.get("STOCKREF")};
                const DbStatus d = QevSqlite::exec(sql, p);
                if (!d)
                    return R::failure(d.error());
            }
        }

        const qint64 odeme = baslik.getInt("PAYDEFREF").value_or(0);
        // PAYDEFREF is written to the lines only when the header has a payment plan; without one
        // they keep what they had.
        const std::string bagla = odeme >= 1 ? "UPDATE M_ORDER_LINE SET ORDFICHEREF = ?, TRCURR = ?, TRRATE = ?, "
                                               "PAYDEFREF = ? WHERE ORDFICHEREF = ? AND CLIENTREF = ? AND ARA_SATIS_ID = ?"
                                             : "UPDATE M_ORDER_LINE SET ORDFICHEREF = ?, TRCURR = ?, TRRATE = ? "
                                               "WHERE ORDFICHEREF = ? AND CLIENTREF = ? AND ARA_SATIS_ID = ?";
        // The values follow the placeholders from left to right, so the payment plan must be
        // pushed before siparisID, exactly where the longer statement has it.
        DbParams p{pk, baslik.get("TRCURR"), baslik.get("TRRATE")};
        if (odeme >= 1)
            p.push_back(odeme);
        p.push_back(args.siparisID);
        p.push_back(satirCarisi);
        p.push_back(araSatisID);
        std::string baglaSql = bagla;
        if (args.satirPkIdleri) {
            // An empty list would match no line. It is refused with its own message here, whereas
            // a list that is not given binds all lines of the working list.
            if (args.satirPkIdleri->empty())
                return R::failure(QStringLiteral("bağlanacak satır yok"));
            baglaSql += " AND PK_ID IN (";
            for (size_t k = 0; k < args.satirPkIdleri->size(); ++k) {
                baglaSql += k ? ",?" : "?";
                p.push_back((*args.satirPkIdleri)[k]);
            }
            baglaSql += ")";
        }
        const DbStatus baglandi = QevSqlite::exec(baglaSql, p);
        if (!baglandi)
            return R::failure(baglandi.error());
        // sqlite3_changes reports the latest statement on the connection, so no other write may
        // come between it and the UPDATE above. Zero rows means the lines have left the working
        // list, as after a first confirmation bound them to its header; returning here also drops
        // the header just inserted. A document without lines is let through.
        if (!toplamlar.DETAYLAR.empty() && sqlite3_changes(QevSqlite::handle()) == 0)
            return R::failure(QStringLiteral("Belgenin satırları çalışma listesinde yok; belge zaten kaydedilmiş olabilir."));

        const DbStatus bitti = islem.commit();
        if (!bitti)
            return R::failure(bitti.error());
        // Set only after the commit, so a header that carries a PK_ID is a stored one. fisSonrasi
        // reads it from there.
        baslik.set("PK_ID", pk);
    }
    cari = yeniKart;
    return baslik;
}

// Works only on its own copies and on temporary objects. It must not touch members, because
// fisOnayla may have started it without waiting and the object may be gone when it resumes.
QCoro::Task<void> FaturaFisIslemleriBack::fisSonrasi(M_ORDER_FICHE baslik, qint64 cariNo, qint64 belgeTuru,
                                                     qint64 trCode, bool bildir)
{
    const qint64 pk = baslik.getInt("PK_ID").value_or(0);
    const QString fisNo = baslik.getQString("FICHENO");
    // Suspending here gives control back before the notification and the location write, so
    // neither holds up the screen right after the confirmation.
    co_await QCoro::sleepFor(200ms);
    if (bildir) {
        BllBildirim::GonderArgs g;
        g.belgeID = pk;
        BllBildirim::baslat(belgeTuru, {}, g);
    }
    // A failure is only logged, since the document is committed by now and stays valid without a
    // location.
    const DbStatus damga = BllClientGeoPos().konumEkleBelgeIslemi(cariNo, fisNo, pk, int(trCode), -1, int(belgeTuru));
    if (!damga)
        qWarning().noquote() << "Belgenin konumu yazılamadı:" << damga.error();
}
