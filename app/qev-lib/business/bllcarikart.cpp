/*
 * Searches customer cards locally, builds account statements, and exchanges cards, codes and risk
 * data with the server. A search takes the cheapest way that can answer it: the key index when
 * cards are enciphered, otherwise the short-text vocabulary, the trigram index and finally the
 * plain table, an index error passing the search on to the next way. Statement rows, from the
 * server or from JSON, all run through `depodanExtre`, which fills in currencies and adds up the
 * totals. Saving a card is followed by a download, so the local table follows the server. The
 * short-search limits and the picker page's maker are shared by the whole process.
 */
#include "bllcarikart.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevalansifreleyici.h"
#include "classes/sifrelimusteridizini.h"
#include "classes/static.h"
#include "classes/trigramindeksi.h"
#include "classes/yetki.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"

#include <QDebug>
#include <QObject>
#include <algorithm>
#include <cmath>

namespace {

// The firm's local currency type (its `LOCALCTYP`, 160 when the firm has none).
qint64 yerelDovizTipi() { return Static::firma().getInt("LOCALCTYP").value_or(160); }

// The first entry of the currency list whose `DovizTipi` is the type.
const Json *dovizGetir(qint64 tip)
{
    // The result points into the shared currency list, so it must not be kept beyond a change of
    // that list. Null means the type is not listed, and callers have to test for it.
    const Json &liste = Static::dovizListesi();
    if (!liste.is_array())
        return nullptr;
    for (const Json &d : liste)
        if (QevAlan::tamSayiMetinDahil(d, "DovizTipi") == tip)
            return &d;
    return nullptr;
}

// A static inside the function exists from the first call on, so the maker can be registered early
// in the start-up whatever the order of initialisation. It is empty until then, which
// `cariSecModal` checks.
BllCariKart::MusteriListeSayfasiKurucu &sayfaKurucu()
{
    static BllCariKart::MusteriListeSayfasiKurucu k;
    return k;
}

} // namespace

BllCariKart::BllCariKart()
    : BaseRepository("M_CLCARD"), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
}

// Deleting through a unique_ptr needs the complete `QevHttp`, which is included here; that is why
// these members are defined in this place. A moved-from object has lost its `m_http` and must not
// be used for server calls.
BllCariKart::~BllCariKart() = default;
BllCariKart::BllCariKart(BllCariKart &&) noexcept = default;
BllCariKart &BllCariKart::operator=(BllCariKart &&) noexcept = default;

// ---- search ---------------------------------------------------------------------------

std::string BllCariKart::cariAraKosulu()
{
    // The title with its Turkish capitals folded, so that with the folded text and LIKE's
    // own ASCII case-folding a title matches in any case of its letters.
    return "(replace(replace(replace(replace(replace(replace(replace(DEFINITION_,"
           "'İ','i'),'Ö','ö'),'Ç','ç'),'I','ı'),'Ğ','ğ'),'Ü','ü'),'Ş','ş') like ?"
           " or CODE like ? or DEFINITION2 like ? or SPECODE2 like ?)";
}

// Gives the front part of a condition, ending in "and ", to be put before `cariAraKosulu`. Its
// placeholder comes first, so the MATCH text has to be bound ahead of the search values.
std::string BllCariKart::cariAraDizinKosulu()
{
    // The search's condition follows in parentheses with an AND: with whatever the extra
    // condition adds (AND binds first) only the cards the index gives can meet it, as
    // they are all the cards that the search's condition can hold for.
    const std::string d = TrigramIndeksi::cariler().ad;
    return "PK_ID IN (SELECT rowid FROM " + d + " WHERE " + d + " MATCH ?) and ";
}

// An empty result means that the index is not to be used. Both the folded and the typed text go
// in, because the title is compared folded and the other three columns as typed.
std::string BllCariKart::cariAraEslesmesi(const QString &aranan)
{
    // A short text is answered by the table: the index is not asked for.
    std::string eslesme = TrigramIndeksi::eslesmeIkili(Ortak::trLowerCase(aranan), aranan);
    if (eslesme.empty() || !TrigramIndeksi::hazir(TrigramIndeksi::cariler()))
        return {};
    return eslesme;
}

namespace {
// The largest number of candidate cards that `kisaAra` hands over as a ready list; with more it
// tries the table's walk again.
int &kisaAday()
{
    static int n = 2000;
    return n;
}
// About a tenth of the table scan at 100,000 cards: a text that many cards hold is
// found well within it, unless the extra condition leaves few of them.
int &kisaAdim()
{
    static int n = 300000;
    return n;
}
// A text that many cards hold is found by the table's walk within some ten thousands of
// steps (a card's columns read for each card found): tried before the vocabulary.
constexpr int kKisaYuruyus = 20000;
} // namespace

int BllCariKart::kisaAdaySiniri() { return kisaAday(); }
// SQLite reads a negative LIMIT as no limit. With 0 as the lowest value the LIMIT of one more than
// this stays at 1 or above.
void BllCariKart::setKisaAdaySiniri(int aday) { kisaAday() = std::max(0, aday); }
int BllCariKart::kisaAdimSiniri() { return kisaAdim(); }
// Lowering this below the first walk's own limit shortens that walk too, since `kisaAra` takes the
// smaller of the two.
void BllCariKart::setKisaAdimSiniri(int adim) { kisaAdim() = std::max(1, adim); }

// Nullopt sends the search on to the trigram index or the table: the text has no short range, or
// the index or its vocabulary is not ready.
std::optional<BllCariKart::KisaDizin> BllCariKart::cariAraKisaDizin(const QString &aranan)
{
    const auto katli = TrigramIndeksi::kisaAralik(Ortak::trLowerCase(aranan));
    const auto duz = TrigramIndeksi::kisaAralik(aranan);
    const std::string d = TrigramIndeksi::cariler().ad;
    if (!katli || !duz || !TrigramIndeksi::hazir(TrigramIndeksi::cariler()) || !TrigramIndeksi::sozlukHazir(d))
        return std::nullopt;
    // The folded title and the others as typed: either text's pieces.
    const std::string parca = "SELECT doc FROM " + TrigramIndeksi::sozluk(d) + " WHERE term >= ? AND term <= ?";
    KisaDizin k{parca, {katli->alt, katli->ust}};
    // The same lower bound means one range serves both texts. Otherwise the second range is added
    // and there are four values, in the order of the placeholders. A card found by both ranges
    // then appears twice, which `kisaAra` evens out with DISTINCT or IN.
    if (duz->alt != katli->alt) {
        k.adaylar += " UNION ALL " + parca;
        k.degerler.insert(k.degerler.end(), {duz->alt, duz->ust});
    }
    return k;
}

// One value for each placeholder of `cariAraKosulu`, in its order: the folded text for the title,
// then the typed text for CODE, DEFINITION2 and SPECODE2. "İZ" gives "%iz%" once and "%İZ%" three
// times.
DbParams BllCariKart::cariAraDegerleri(const QString &aranan)
{
    const std::string katlanmis = toStd(QStringLiteral("%") + Ortak::trLowerCase(aranan) + QStringLiteral("%"));
    const std::string duz = toStd(QStringLiteral("%") + aranan + QStringLiteral("%"));
    return {katlanmis, duz, duz, duz};
}

// Tries three ways in turn: a short walk through the table, a list of few candidates from the
// vocabulary, and a longer walk. If that is cut off too, the last statement runs without a step
// limit, so the search still ends with an answer.
DbResult<Rows> BllCariKart::kisaAra(const KisaDizin &kisa, const std::string &kosulEki, const DbParams &params) const
{
    using R = DbResult<Rows>;
    const std::string kosul = cariAraKosulu() + kosulEki;
    // A text that many cards hold: the table's own statement finds its cards within a few
    // steps. Otherwise the candidates of the vocabulary follow.
    const auto tablodan = [&] { return getAllWithSpecificQuery(kosul, params); };
    // With the default limits this walk gets 20000 steps, the smaller of 300000 and 20000. An
    // empty result means it was cut off, not that no card was found.
    if (auto rows = TrigramIndeksi::adimSinirli(std::min(kisaAdim(), kKisaYuruyus), tablodan))
        return std::move(*rows);
    // Needed only from here on: the walk above read the table itself, while the vocabulary would
    // miss cards it has not taken in yet.
    if (const DbResult<bool> guncel = TrigramIndeksi::guncelle(TrigramIndeksi::cariler()); !guncel)
        return R::failure(guncel.error());
    DbParams sayim = kisa.degerler;
    // One more than allowed is enough to tell "too many" from "just fitting": at a limit of 2000
    // the count stops at 2001 and need not go through the rest.
    sayim.push_back(kisaAday() + 1);
    // The keys come back as one JSON text, so the next statement binds them as a single value
    // instead of up to 2000 separate ones.
    const DbResult<Rows> adaylar = QevSqlite::query(
        "SELECT json_group_array(K) AS L, count(*) AS N FROM (SELECT DISTINCT doc AS K FROM (" + kisa.adaylar +
            ") LIMIT ?)",
        sayim);
    if (!adaylar)
        return R::failure(adaylar.error());
    if (!adaylar->empty() && adaylar->front().value("N", 0) <= kisaAday()) {
        // Few: their cards checked by the search's condition (AND binds first, as above).
        DbParams degerler{adaylar->front().value("L", std::string("[]"))};
        degerler.insert(degerler.end(), params.begin(), params.end());
        return getAllWithSpecificQuery("PK_ID IN (SELECT value FROM json_each(?)) and " + kosul, degerler);
    }
    // Many: the table's own statement finds its rows soon; cut off, every candidate.
    if (auto rows = TrigramIndeksi::adimSinirli(kisaAdim(), tablodan))
        return std::move(*rows);
    // The bounds of the ranges precede the search values because the subquery stands before the
    // condition in the statement.
    DbParams degerler = kisa.degerler;
    degerler.insert(degerler.end(), params.begin(), params.end());
    return getAllWithSpecificQuery("PK_ID IN (" + kisa.adaylar + ") and " + kosul, degerler);
}

// Returns an empty list both when nothing matches and when the last attempt fails; only the log
// tells these apart. `kosulEki` is appended directly after the search's condition, so it has to
// bring its own leading AND, and its values are bound last.
Rows BllCariKart::cariAra(const QString &aranan, const std::string &kosulEki, const DbParams &kosulDegerleri) const
{
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        // The index gives the keys; only those cards are read and deciphered.
        const std::shared_ptr<const SifreliMusteriDizini> dizin = SifreliMusteriDizini::etkin();
        // Without an active index the answer is empty: the ways below compare plain text with LIKE
        // and could not match enciphered columns.
        if (!dizin)
            return {};
        auto kartlar = SifreliMusteriDizini::kartlar(dizin->ara(aranan, rowLimit()),
                                                     QevAlanSifreleyici::cihazSifreleyici());
        if (!kartlar) {
            qWarning().noquote() << "Müşteri araması okunamadı:" << kartlar.error();
            return {};
        }
        return std::move(*kartlar);
    }
    DbParams params = cariAraDegerleri(aranan);
    params.insert(params.end(), kosulDegerleri.begin(), kosulDegerleri.end());
    if (const std::optional<KisaDizin> kisa = cariAraKisaDizin(aranan)) {
        DbResult<Rows> rows = kisaAra(*kisa, kosulEki, params);
        if (rows)
            return std::move(*rows);
        // No return here: the search goes on below with the trigram index or the table.
        qWarning().noquote() << "Müşteri arama dizini okunamadı, dizinsiz aranıyor:" << rows.error();
    }
    // The cards the trigram index can give, checked by the same condition; an index that
    // fails leaves the search to the table.
    if (const std::string eslesme = cariAraEslesmesi(aranan); !eslesme.empty()) {
        // The cards written since the last search go into the index first.
        const DbResult<bool> guncel = TrigramIndeksi::guncelle(TrigramIndeksi::cariler());
        DbParams dizinli{eslesme};
        dizinli.insert(dizinli.end(), params.begin(), params.end());
        // A failed update is turned into a failed query, so that both cases share the warning
        // below and then fall back to the table.
        auto rows = guncel ? getAllWithSpecificQuery(cariAraDizinKosulu() + cariAraKosulu() + kosulEki, dizinli)
                           : DbResult<Rows>::failure(guncel.error());
        if (rows)
            return std::move(*rows);
        qWarning().noquote() << "Müşteri arama dizini okunamadı, dizinsiz aranıyor:" << rows.error();
    }
    auto rows = getAllWithSpecificQuery(cariAraKosulu() + kosulEki, params);
    if (!rows) {
        qWarning().noquote() << "Müşteri araması okunamadı:" << rows.error();
        return {};
    }
    return std::move(*rows);
}

// ---- statement --------------------------------------------------------------------------

CariExtre::CariExtre() : Toplamlar(Json::array()), ExtreListesi(std::make_shared<QevSatirDeposu>()) {}

namespace {

// The maps of a list, those that are no map left out.
std::vector<Json> haritalar(const Json &liste)
{
    std::vector<Json> l;
    if (liste.is_array())
        for (const Json &r : liste)
            if (r.is_object())
                l.push_back(r);
    return l;
}

// A store that can be written, with the rows of one made from maps.
std::shared_ptr<QevSatirDeposu> yazilabilir(const std::shared_ptr<const QevSatirDeposu> &d)
{
    // Choosing every row, 0 to n-1 in order, serves as a copy: the given store is shared and
    // const, and the statement needs one it may write to. A null store becomes an empty one.
    if (!d)
        return std::make_shared<QevSatirDeposu>();
    std::vector<uint32_t> hepsi(d->satirSayisi());
    for (size_t i = 0; i < hepsi.size(); ++i)
        hepsi[i] = uint32_t(i);
    return QevSatirDeposu::secilenSatirlar(*d, hepsi);
}

} // namespace

// Takes the totals as they stand in the map and does not add them up again, unlike `extreHesapla`.
// If they are no array, the empty array set by the constructor remains.
CariExtre CariExtre::haritadan(const Json &extre)
{
    CariExtre e;
    const Json &t = QevAlan::deger(extre, "Toplamlar");
    if (t.is_array())
        e.Toplamlar = t;
    e.ExtreListesi = yazilabilir(QevSatirDeposu::haritalardan(haritalar(QevAlan::deger(extre, "ExtreListesi"))));
    return e;
}

// Entries that are no objects are dropped first, then the rows take the same way as those from the
// server, so both give the same totals.
CariExtre BllCariKart::extreHesapla(const Json &satirlar)
{
    const auto d = QevSatirDeposu::haritalardan(haritalar(satirlar));
    return depodanExtre(d ? *d : QevSatirDeposu());
}

// Works in two passes: the first settles each row's currency, writes the foreign amounts as text
// and groups the rows by currency; the second adds up the groups. The caller's store is left as it
// is, because the writing goes to a copy.
CariExtre BllCariKart::depodanExtre(const QevSatirDeposu &satirlar)
{
    const qint64 yerelTip = yerelDovizTipi();
    std::vector<uint32_t> hepsi(satirlar.satirSayisi());
    for (size_t i = 0; i < hepsi.size(); ++i)
        hepsi[i] = uint32_t(i);
    CariExtre sonuc;
    std::shared_ptr<QevSatirDeposu> d = QevSatirDeposu::secilenSatirlar(satirlar, hepsi);
    const size_t n = d->satirSayisi();
    const int paraS = d->sutunEkle("TRCURR");
    const int borcDovizMetni = d->sutunEkle("DEBIT_CURSTR"), alacakDovizMetni = d->sutunEkle("CREDIT_CURSTR");
    const int borcS = d->sutun("DEBIT"), alacakS = d->sutun("CREDIT"), borcDovizS = d->sutun("DEBIT_CUR"),
              alacakDovizS = d->sutun("CREDIT_CUR");
    Json v;
    // Each call overwrites `v` and returns a reference to it, so a value has to be used or copied
    // before the next cell is read.
    auto oku = [&](size_t r, int c) -> const Json & {
        d->degerYaz(r, c, v);
        return v;
    };
    // Each row's currency, and the groups by currency in the order each first occurs.
    std::vector<qint64> tipler(n);
    std::vector<std::pair<qint64, std::vector<uint32_t>>> gruplar;
    for (size_t r = 0; r < n; ++r) {
        // A currency that is missing or 0 is written back as the local type, so the row itself
        // shows it: with local type 160 an empty TRCURR becomes 160. The read that follows sees
        // this new value.
        const std::optional<qint64> tip = QevAlan::tamSayiMetinDahil(oku(r, paraS));
        if (!tip || *tip == 0)
            d->hucreYaz(r, paraS, Json(yerelTip));
        const qint64 trcurr = QevAlan::tamSayiMetinDahil(oku(r, paraS)).value_or(yerelTip);
        tipler[r] = trcurr;
        const Json *doviz = dovizGetir(trcurr);
        // A listed foreign currency gets the formatted amount, a blank and its symbol. A local row
        // gets "0.0", and so does one whose currency is not in the list.
        if (doviz && QevAlan::tamSayiMetinDahil(*doviz, "DovizTipi") != yerelTip) {
            const QString simge = toQString(QevAlan::metin(*doviz, "DovizSimge").value_or(""));
            const auto tutar = [&](int c) {
                return toStd(Ortak::formatMoney(Ortak::inputFormatMoney(oku(r, c))) + QLatin1Char(' ') + simge);
            };
            d->metinYaz(r, borcDovizMetni, tutar(borcDovizS));
            d->metinYaz(r, alacakDovizMetni, tutar(alacakDovizS));
        } else {
            d->metinYaz(r, borcDovizMetni, "0.0");
            d->metinYaz(r, alacakDovizMetni, "0.0");
        }
        // A search through the groups keeps them in the order of first appearance, which is also
        // the order of the totals. Types 160, 1, 160 in rows 0 to 2 give group 160 with rows 0 and
        // 2, then group 1 with row 1.
        auto g = std::find_if(gruplar.begin(), gruplar.end(), [trcurr](const auto &p) { return p.first == trcurr; });
        if (g == gruplar.end())
            gruplar.push_back({trcurr, {uint32_t(r)}});
        else
            g->second.push_back(uint32_t(r));
    }
    // Comes after the last write to the store; from here on its cells are only read.
    d->sikistir();

    const Json yerel = Static::yerelParaBirimiDovizObje().toJson();
    Json genel = Json::object();
    genel["ID"] = yerelTip;
    genel["DovizAdi"] = QevAlan::deger(yerel, "DovizAdi");
    genel["DovizKisaltma"] = QevAlan::deger(yerel, "DovizKisaltma");
    genel["DovizSimge"] = QevAlan::deger(yerel, "DovizSimge");
    double genelAlacak = 0.0, genelBorc = 0.0;

    Json toplamlar = Json::array();
    for (const auto &[tip, satirlari] : gruplar) {
        const Json *doviz = dovizGetir(tip);
        // Skipping the group also keeps its amounts out of the grand total, while its rows stay in
        // the statement's list.
        if (!doviz)
            continue; // a currency we do not know has no totals row
        double yerelAlacak = 0.0, yerelBorc = 0.0, dovizAlacak = 0.0, dovizBorc = 0.0;
        for (const uint32_t r : satirlari) {
            // Local and foreign amounts are both added up: a foreign group shows its own currency
            // in Alacak and Borc, but its local sums are still needed for the Ypb fields and the
            // grand total.
            yerelAlacak += Ortak::inputFormatMoney(oku(r, alacakS));
            yerelBorc += Ortak::inputFormatMoney(oku(r, borcS));
            dovizAlacak += Ortak::inputFormatMoney(oku(r, alacakDovizS));
            dovizBorc += Ortak::inputFormatMoney(oku(r, borcDovizS));
        }
        const bool yerelDoviz = QevAlan::tamSayiMetinDahil(*doviz, "ID") == yerelTip;
        const double alacak = yerelDoviz ? yerelAlacak : dovizAlacak;
        const double borc = yerelDoviz ? yerelBorc : dovizBorc;
        // The sign goes into the letter and the amount is shown positive: credit 100 against debit
        // 130 gives -30, written as 30 with "(B)". A balance of zero counts as "(A)".
        const double bakiye = alacak - borc;
        Json satir = Json::object();
        satir["ID"] = QevAlan::deger(*doviz, "ID");
        satir["DovizAdi"] = QevAlan::deger(*doviz, "DovizAdi");
        satir["DovizKisaltma"] = QevAlan::deger(*doviz, "DovizKisaltma");
        satir["DovizSimge"] = QevAlan::deger(*doviz, "DovizSimge");
        satir["Alacak"] = alacak;
        satir["Borc"] = borc;
        satir["AlacakYpb"] = yerelAlacak;
        satir["BorcYpb"] = yerelBorc;
        satir["ToplamBakiye"] = std::fabs(bakiye);
        satir["BorcAlacakBilgi"] = bakiye >= 0 ? "(A)" : "(B)";
        toplamlar.push_back(std::move(satir));
        genelAlacak += yerelAlacak;
        genelBorc += yerelBorc;
    }
    // A single currency needs no grand total, as its own row already says it all. With more, only
    // local sums are comparable: credits of 500 and 300 against debits of 200 and 700 make 800
    // against 900, so 100 with "(B)".
    if (toplamlar.size() > 1) {
        genel["Alacak"] = genelAlacak;
        genel["Borc"] = genelBorc;
        genel["AlacakYpb"] = 0.0;
        genel["BorcYpb"] = 0.0;
        genel["ToplamBakiye"] = std::fabs(genelAlacak - genelBorc);
        genel["BorcAlacakBilgi"] = genelAlacak >= genelBorc ? "(A)" : "(B)";
        toplamlar.push_back(std::move(genel));
    }
    sonuc.Toplamlar = std::move(toplamlar);
    sonuc.ExtreListesi = std::move(d);
    return sonuc;
}

QCoro::Task<CariExtre> BllCariKart::cariExtre(qint64 logicalRef)
{
    Json form = Json::object();
    form["logo_cari_id"] = std::to_string(logicalRef);
    // The rows go straight into the row store on the decoder's worker.
    auto istek = QevListeIstegi::iste(*m_http, QStringLiteral("/Musteri/CariExtre"), std::move(form));
    const QevListeIstegi::Cevap cevap = co_await std::move(istek);
    // A missing code, code 99 and missing rows are treated alike, so the caller can not tell a
    // failed call from a customer without movements.
    if (!cevap.zarf.Sonuc || *cevap.zarf.Sonuc == 99 || !cevap.satirlar) {
        // No statement could be had: the screen shows an empty one.
        CariExtre bos;
        co_return bos;
    }
    co_return depodanExtre(*cevap.satirlar);
}

// ---- taxpayer check -------------------------------------------------------------------------

Json BllCariKart::mukellefIstegi(const M_CLCARD &kart)
{
    // Only ISPERSCOMP 1 selects TCKNO; any other value, or none, selects TAXNR. The list holds
    // exactly one identifier, an empty text if the card has none, which is why only the first
    // entry of the reply is read later.
    const bool sahis = kart.getInt("ISPERSCOMP") == 1;
    const std::string kimlik = kart.getText(sahis ? "TCKNO" : "TAXNR").value_or(std::string());
    return Json{{"IdentifierList", Json::array({kimlik})}};
}

// There are three outcomes: a reply without a usable first entry leaves the card untouched, one
// without registration clears the title and both labels, and one with registration fills them from
// the reply.
M_CLCARD BllCariKart::mukellefCevabiniUygula(M_CLCARD kart, const Json &cevap)
{
    if (!cevap.is_array() || cevap.empty() || !cevap[0].is_object())
        return kart;
    const Json &ilk = cevap[0];
    auto fatura = ilk.find("Invoice");
    // Only a JSON number above zero counts as registered; a missing field, null or a number
    // written as text does not.
    const bool kayitli = fatura != ilk.end() && fatura->is_number() && fatura->get<double>() > 0;
    if (!kayitli) {
        kart.set("ACCEPTEINV", 0);
        kart.set("DEFINITION_", "");
        kart.set("POSTLABELCODE", "");
        kart.set("SENDERLABELCODE", "");
        return kart;
    }
    // Points into `cevap`, which outlives the lambda's use here. Null stands for a list that is
    // missing, empty or no array.
    const auto ilkGiris = [&ilk](const char *liste) -> const Json * {
        auto it = ilk.find(liste);
        if (it == ilk.end() || !it->is_array() || it->empty())
            return nullptr;
        return &(*it)[0];
    };
    std::string unvan, postaKutusu, gondericiKutusu;
    if (const Json *pk = ilkGiris("InvoicePkList")) {
        unvan = QevAlan::metin(*pk, "Title").value_or("");
        postaKutusu = QevAlan::metin(*pk, "Alias").value_or("");
    }
    // Read after the first list on purpose of precedence: when both have an entry, the title from
    // this one is kept, while each list supplies its own label.
    if (const Json *gb = ilkGiris("InvoiceGbList")) {
        unvan = QevAlan::metin(*gb, "Title").value_or("");
        gondericiKutusu = QevAlan::metin(*gb, "Alias").value_or("");
    }
    kart.set("ACCEPTEINV", 1);
    kart.set("DEFINITION_", unvan);
    kart.set("POSTLABELCODE", postaKutusu);
    kart.set("SENDERLABELCODE", gondericiKutusu);
    return kart;
}

// Saves nothing: the caller gets back a changed copy of the card and decides what becomes of it.
QCoro::Task<M_CLCARD> BllCariKart::mukellefKontrol(M_CLCARD kart)
{
    const QString istek = toQString(mukellefIstegi(kart).dump());
    const Json cevap = co_await m_http->httpPostEAdisyon(istek, true);
    co_return mukellefCevabiniUygula(std::move(kart), cevap);
}

// ---- save on the server -----------------------------------------------------------------------

M_CLCARD BllCariKart::kayitIcinHazirla(M_CLCARD kart, bool kullaniciSecimli)
{
    // The country is set on every save, whatever the card held. ACTIVE is touched only for a new
    // card, one whose LOGICALREF is missing or below 1, and only if the user has not chosen it; an
    // existing card keeps its state.
    kart.set("COUNTRY", "Türkiye");
    kart.set("COUNTRYCODE", "TR");
    if (kart.getInt("LOGICALREF").value_or(-1) < 1 && !kullaniciSecimli)
        kart.set("ACTIVE", QevAlan::sistemAyariTamSayi("MUSTERI_AKTIFLIK_KAYIT", 0));
    return kart;
}

// The object has to live until the task ends, because its members are used again after the save
// has been answered.
QCoro::Task<IslemSonucu> BllCariKart::cariEkleGuncelleOnline(M_CLCARD kart, QObject *context, bool kullaniciSecimli)
{
    const M_CLCARD gonderilecek = kayitIcinHazirla(std::move(kart), kullaniciSecimli);
    Json form = Json::object();
    form["cari_json"] = gonderilecek.toJson().dump();
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Musteri/CariEkleGuncelle"), std::move(form), secenekler);
    // Whatever the answer, the local table takes in what the server now has.
    ArtimliIndirmeSecenekleri indirme;
    indirme.context = context;
    indirme.showLoading = true;
    // The status of this download is not passed on; the caller receives the save's own answer.
    co_await cariKartSunucudanGetir(indirme);
    co_return cevap;
}

// ---- customer codes ---------------------------------------------------------------------------

QCoro::Task<QString> BllCariKart::cariSonEklenenKodGetir(QString kodOnEki, int kartTipi)
{
    Json form = Json::object();
    form["code"] = toStd(kodOnEki);
    form["cardType"] = std::to_string(kartTipi);
    const IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/Musteri/CariSonEklenenKodGetir"), std::move(form));
    if (!cevap.Sonuc || *cevap.Sonuc == 99 || !cevap.SonucJSON.is_array())
        co_return QString(); // no code proposed rather than a wrong one
    // The reply brings the last code in pieces, which are joined in order before `setStringNumber`
    // gets them. Nulls are skipped and numbers written out: ["120.", null, 45] becomes "120.45".
    QString son;
    for (const Json &parca : cevap.SonucJSON) {
        if (parca.is_string())
            son += toQString(parca.get<std::string>());
        else if (!parca.is_null())
            son += toQString(parca.dump());
    }
    co_return Ortak::setStringNumber(son);
}

// ---- default customer and cards by reference ------------------------------------------------

qint64 BllCariKart::onTanimliCariId() const
{
    // The user's own default comes first; 0, a negative value or a missing branch of the tree
    // counts as none. Then the system setting decides, and -1 means that neither names a customer.
    const Json agac = Yetki::kayitliAgac();
    std::optional<qint64> tanimli;
    if (agac.is_object()) {
        auto root = agac.find("YETKI_ROOT");
        if (root != agac.end() && root->is_object()) {
            auto cari = root->find("CARI_YETKI");
            if (cari != root->end())
                tanimli = QevAlan::tamSayiMetinDahil(*cari, "ON_TANIMLI_CARI_ID");
        }
    }
    if (tanimli.value_or(-1) > 0)
        return *tanimli;
    return QevAlan::sistemAyariTamSayi("PESIN_SATIS_CARISI", -1);
}

std::optional<M_CLCARD> BllCariKart::onTanimliCariGetir() const
{
    const qint64 ref = onTanimliCariId();
    // A failed query, no matching card and a card that can not be read all end in nullopt, the
    // last one with a warning in the log.
    auto rows = getAll({.entity = Json{{"LOGICALREF", ref}}});
    if (!rows || rows->empty())
        return std::nullopt;
    auto kart = M_CLCARD::fromJson(rows->front());
    if (!kart) {
        qWarning().noquote() << "Ön tanımlı müşteri okunamadı:" << kart.error();
        return std::nullopt;
    }
    return std::move(*kart);
}

M_CLCARD BllCariKart::cariKartGetirID(qint64 logicalRef) const
{
    // Unlike `onTanimliCariGetir` this answers with an empty card when there is none, so the
    // caller has to look at its fields to know whether one was found.
    auto rows = getAll({.entity = Json{{"LOGICALREF", logicalRef}}, .take = 1});
    if (!rows || rows->empty())
        return M_CLCARD();
    auto kart = M_CLCARD::fromJson(rows->front());
    if (!kart) {
        qWarning().noquote() << "Müşteri kartı okunamadı:" << kart.error();
        return M_CLCARD();
    }
    return std::move(*kart);
}

// ---- picker and risk --------------------------------------------------------------------------

void BllCariKart::setMusteriListeSayfasiKurucu(MusteriListeSayfasiKurucu kurucu) { sayfaKurucu() = std::move(kurucu); }

QCoro::Task<std::optional<Json>> BllCariKart::cariSecModal(QObject *context)
{
    // The page is built anew for each choice. It is null when no maker was registered or the maker
    // gave no page, and then no dialog opens.
    QObject *sayfa = sayfaKurucu() ? sayfaKurucu()(1) : nullptr;
    if (!sayfa) {
        qWarning().noquote() << "Müşteri listesi sayfası açılamadı: bu programda yok.";
        co_return std::nullopt;
    }
    const Json secilen = co_await m_dialogs->showPageInModal(context, sayfa);
    // Anything but an object means that no customer was chosen.
    if (!secilen.is_object())
        co_return std::nullopt;
    co_return secilen;
}

QCoro::Task<Json> BllCariKart::cariRiskBilgisi(qint64 logicalRef)
{
    Json form = Json::object();
    form["cari_id"] = std::to_string(logicalRef);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Raporlar/MusteriRiskRaporu"), std::move(form));
    // The result code is not looked at, so the caller has to check the type of what it gets before
    // reading fields from it.
    co_return cevap.SonucJSON;
}

// ---- incremental download -----------------------------------------------------------------

ArtimliIndirmeIstegi BllCariKart::cariKartIstegi()
{
    // Only describes the download; the request goes out when `cariKartSunucudanGetir` hands this
    // to `ArtimliIndirme::indir`.
    ArtimliIndirmeIstegi istek;
    istek.post = true;
    istek.yol = QStringLiteral("/Musteri/Cariler");
    istek.form["specode_2"] = "";
    istek.onayYolu = QStringLiteral("/Musteri/CariJvrOperations");
    istek.varliklar.push_back({"M_CLCARD", "SP_CLCARD_LIST_UPDATED", "SP_CLCARD_LIST_NON_INTEGRATION",
                               "jvr_add_clcards", "jvr_update_clcards"});
    return istek;
}

QCoro::Task<DbStatus> BllCariKart::cariKartSunucudanGetir(ArtimliIndirmeSecenekleri secenekler)
{
    // The task is passed through without being awaited here. It receives a bare pointer to the
    // dialog service, so this object has to stay alive until the caller has seen the task end.
    return ArtimliIndirme::indir(cariKartIstegi(), secenekler, m_dialogs.get());
}
