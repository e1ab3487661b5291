/*
 * Computes what the statement, summary and collections screens show from the row store in a
 * CariExtre. Rows are referred to by their index in the statement. For the table, tabloDeposu
 * makes a reduced copy with the same row positions, hesapla writes the running balances into the
 * statement and returns the visible indexes, and tabloSatirlari joins the two. hesapla therefore
 * has to run before tabloSatirlari, and again when the user's choice changes. The summary and the
 * collection lines are read straight from the statement and need no balances.
 */
#include "musteriextreback.h"

#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevsatirdeposu.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using Tur = QevSatirDeposu::Tur;

// The cells of the statement's rows read by the field readers' rules: a number as it
// stands, anything else as its value (read into one buffer, no allocation per row).
struct Hucreler
{
    // A reference, so the store must outlive the reader.
    const QevSatirDeposu &d;
    Json tampon;

    // The result refers to the shared buffer and holds only until the next read that goes through
    // it, which includes the number and currency readers below. Copy the value to keep it longer.
    const Json &deger(size_t r, int c)
    {
        d.degerYaz(r, c, tampon);
        return tampon;
    }
    // `QevAlan::ondalikMetinDahil`
    std::optional<double> ondalik(size_t r, int c)
    {
        const QevSatirDeposu::Hucre h = d.hucre(r, c);
        if (h.tur == Tur::Gercek)
            return h.gercek;
        if (h.tur == Tur::Tamsayi)
            return double(h.tamsayi);
        return QevAlan::ondalikMetinDahil(deger(r, c));
    }
    // `QevAlan::tamKismiMetinDahil`
    std::optional<qint64> tamKismi(size_t r, int c)
    {
        const QevSatirDeposu::Hucre h = d.hucre(r, c);
        if (h.tur == Tur::Tamsayi)
            return h.tamsayi;
        return QevAlan::tamKismiMetinDahil(deger(r, c));
    }
    // The local calendar day of a row's date; none when it has no readable date.
    std::optional<QDate> gun(size_t r, int c) const
    {
        const QevSatirDeposu::Hucre h = d.hucre(r, c);
        if (h.tur != Tur::Metin)
            return std::nullopt;
        const auto t = QevDateTime::fromIso(h.metin);
        if (!t || !t->isValid())
            return std::nullopt;
        // A UTC time is moved to local time before the day is taken: at UTC+3, 22:30 UTC on 4
        // March counts as 5 March.
        return t->isUtc() ? t->toLocal().date() : t->date();
    }
    // `TRCURR` written as text, as the currency choice compares it.
    std::string paraBirimiMetni(size_t r, int c)
    {
        const QevSatirDeposu::Hucre h = d.hucre(r, c);
        if (h.tur == Tur::Metin)
            return std::string(h.metin);
        if (h.tur == Tur::Yok || h.tur == Tur::Null)
            return "null";
        return deger(r, c).dump();
    }
};

bool tahsilatKodu(qint64 kod)
{
    switch (kod) {
    case 1: case 4: case 5: case 20: case 61: case 62: case 70: return true;
    default: return false;
    }
}

// The fields of a statement row that its table row keeps (the columns shown pick what
// they read).
bool tablodaKalir(std::string_view ad)
{
    static constexpr std::string_view temel[] = {"DATE_",  "TRANNO",       "ISLEM_ADI",     "LINEEXP",
                                                 "DEBIT",  "CREDIT",       "TRCODE",        "SOURCEFREF",
                                                 "DEBIT_CURSTR", "CREDIT_CURSTR"};
    return std::find(std::begin(temel), std::end(temel), ad) != std::end(temel);
}

// The indexes 0 to n-1. Selecting with them keeps each row at its statement position, which
// tabloSatirlari relies on.
std::vector<uint32_t> hepsi(size_t n)
{
    std::vector<uint32_t> l(n);
    for (size_t i = 0; i < n; ++i)
        l[i] = uint32_t(i);
    return l;
}

} // namespace

const QevSatirDeposu &MusteriExtreBack::satirlar(const CariExtre &extre)
{
    // A statement without a list is read as this empty store, so callers need no null check. Being
    // static, it stays valid for as long as the returned reference may be used.
    static const QevSatirDeposu bos;
    return extre.ExtreListesi ? *extre.ExtreListesi : bos;
}

Json MusteriExtreBack::dovizCinsleriniGetir(const CariExtre &extre)
{
    Json liste = Json::array();
    liste.push_back(Json{{"DovizTipi", -1}, {"DovizAdi", "Tümü"}});
    std::vector<std::string> gorulen;
    BllDovizCins dovizler;
    const QevSatirDeposu &d = satirlar(extre);
    Hucreler h{d, {}};
    const int para = d.sutun("TRCURR");
    for (size_t r = 0; r < d.satirSayisi(); ++r) {
        std::string tur = h.paraBirimiMetni(r, para);
        if (std::find(gorulen.begin(), gorulen.end(), tur) != gorulen.end())
            continue;
        // Noted before the lookup, so a currency without a stored row is not looked up again for
        // each of its rows.
        gorulen.push_back(std::move(tur));
        RepositoryGetAllArgs a;
        // The lookup gets the cell's own value; the text form serves only to tell the currencies
        // apart.
        a.entity = Json{{"DovizTipi", d.deger(r, para)}};
        a.take = 1;
        const auto bulunan = dovizler.getAll(a);
        if (bulunan && !bulunan->empty())
            liste.push_back(bulunan->front());
    }
    return liste;
}

// One pass over the source rows gives both BAKIYE and the visible rows, and a second pass over the
// chosen currency's rows gives DOVIZLI_BAKIYE. The statement itself is changed. Without a row list
// nothing is written and the result is empty.
MusteriExtreSatirlari MusteriExtreBack::hesapla(CariExtre &extre, const MusteriExtreSecimi &secim, const QDateTime &simdi)
{
    MusteriExtreSatirlari s;
    if (!extre.ExtreListesi)
        return s;
    QevSatirDeposu &d = *extre.ExtreListesi;
    Hucreler h{d, {}};
    const size_t n = d.satirSayisi();
    const QDate bugun = simdi.date();
    // 0 is a real choice here; only a negative type means all currencies.
    const bool paraSecili = secim.dovizTipi >= 0;
    const std::string secilen = std::to_string(secim.dovizTipi);
    if (paraSecili) {
        const int para = d.sutun("TRCURR");
        for (size_t i = 0; i < n; ++i)
            if (h.paraBirimiMetni(i, para) == secilen)
                s.doviz.push_back(i);
    }
    if (secim.dovizTipi < 0) {
        s.kaynak.resize(n);
        for (size_t i = 0; i < n; ++i)
            s.kaynak[i] = i;
    } else {
        s.kaynak = s.doviz;
    }
    s.gorunen.reserve(s.kaynak.size());
    const int borc = d.sutun("DEBIT"), alacak = d.sutun("CREDIT"), kod = d.sutun("TRCODE"), tarih = d.sutun("DATE_");
    // With no source rows no column is added; the loop below then does not run, so -1 is not used
    // for writing.
    const int bakiyeSutunu = s.kaynak.empty() ? -1 : d.sutunEkle("BAKIYE");
    double bakiye = 0;
    for (size_t i : s.kaynak) {
        // Hidden rows count as well. Debits of 100 and 50 followed by a credit of 30 give 100, 150
        // and 120; if the second row is hidden, the user sees 100 and then 120.
        bakiye += h.ondalik(i, borc).value_or(0.0) - h.ondalik(i, alacak).value_or(0.0);
        const qint64 k = h.tamKismi(i, kod).value_or(0);
        // A missing code counts as 0 and is hidden unless all rows are asked for. The start day
        // itself is still shown.
        const bool gorunur = (secim.tumSatirlar || k > 0) && h.gun(i, tarih).value_or(bugun) >= secim.baslangic;
        d.gercekYaz(i, bakiyeSutunu, bakiye);
        if (gorunur)
            s.gorunen.push_back(i);
    }
    const int borcDoviz = d.sutun("DEBIT_CUR"), alacakDoviz = d.sutun("CREDIT_CUR");
    // Same pattern as BAKIYE, but summed from the currency amounts. Without a chosen currency, or
    // without rows in it, no column is added.
    const int dovizliSutun = s.doviz.empty() ? -1 : d.sutunEkle("DOVIZLI_BAKIYE");
    double dovizli = 0;
    for (size_t i : s.doviz) {
        dovizli += h.ondalik(i, borcDoviz).value_or(0.0) - h.ondalik(i, alacakDoviz).value_or(0.0);
        d.gercekYaz(i, dovizliSutun, dovizli);
    }
    return s;
}

// The pair holds the reference first and the code second. Reference 120 with code 38 gives (120,
// 38); code 1 gives none, and so does code 0, since only codes below 0 pass that test.
std::optional<std::pair<qint64, qint64>> MusteriExtreBack::detayHedefi(const Json &satir)
{
    const auto kod = QevAlan::tamSayiMetinDahil(satir, "TRCODE");
    const auto ref = QevAlan::tamSayiMetinDahil(satir, "SOURCEFREF");
    if (!kod || !ref || *ref <= 0)
        return std::nullopt;
    const qint64 k = *kod;
    const bool acilir = (k >= 30 && k <= 40) || (k >= 61 && k <= 64) || k < 0 || k == 81 || k == 82;
    if (!acilir)
        return std::nullopt;
    return std::make_pair(*ref, k);
}

// The costly part of the table, kept apart from the rebuild so that changing a filter does not
// copy the whole statement again.
std::shared_ptr<QevSatirDeposu> MusteriExtreBack::tabloDeposu(const CariExtre &extre, bool vadeSutunu)
{
    const QevSatirDeposu &d = satirlar(extre);
    const size_t n = d.satirSayisi();
    std::shared_ptr<QevSatirDeposu> t = QevSatirDeposu::secilenSatirlar(d, hepsi(n), &tablodaKalir);
    // An empty line explanation is left out: its cells show the empty text all the same.
    if (const int aciklama = t->sutun("LINEEXP"); aciklama >= 0)
        for (size_t r = 0; r < n; ++r)
            if (const QevSatirDeposu::Hucre h = t->hucre(r, aciklama); h.tur == Tur::Metin && h.metin.empty())
                t->hucreSil(r, aciklama);
    if (vadeSutunu) {
        // The payment plan is read from the statement because the column filter leaves it out of
        // the copy. Rows without a due date get empty text.
        const int vade = t->sutunEkle("VT"), plan = d.sutun("PAYTRANS_JSON");
        Hucreler h{d, {}};
        for (size_t r = 0; r < n; ++r)
            t->metinYaz(r, vade, toStd(vadeTarihi(h.deger(r, plan))));
    }
    t->sikistir();
    return t;
}

// One index addresses both stores, so temel must have been made from this same statement. The
// balances are read from the statement, as the copy has none.
std::shared_ptr<const QevSatirDeposu> MusteriExtreBack::tabloSatirlari(const QevSatirDeposu &temel, const CariExtre &extre,
                                                                      const MusteriExtreSatirlari &s)
{
    const QevSatirDeposu &d = satirlar(extre);
    std::vector<uint32_t> yerler;
    yerler.reserve(s.gorunen.size());
    for (size_t i : s.gorunen)
        if (i < d.satirSayisi() && i < temel.satirSayisi())
            yerler.push_back(uint32_t(i));
    std::shared_ptr<QevSatirDeposu> depo = QevSatirDeposu::secilenSatirlar(temel, yerler);
    // The two balances of the visible movements; a column is added only when a row has
    // its balance.
    for (const char *ad : {"BAKIYE", "DOVIZLI_BAKIYE"}) {
        const int kaynak = d.sutun(ad);
        // The column does not exist until hesapla has added it, as with DOVIZLI_BAKIYE when no
        // currency was chosen.
        if (kaynak < 0)
            continue;
        int hedef = -1;
        for (size_t r = 0; r < yerler.size(); ++r) {
            // r counts rows in the result and yerler[r] gives the place in the statement. With
            // visible rows 0 and 2, r = 1 reads statement row 2 and writes result row 1.
            const QevSatirDeposu::Hucre h = d.hucre(yerler[r], kaynak);
            if (!h.var())
                continue;
            if (hedef < 0)
                hedef = depo->sutunEkle(ad);
            if (h.tur == Tur::Gercek)
                depo->gercekYaz(r, hedef, h.gercek);
            else
                depo->hucreYaz(r, hedef, d.deger(yerler[r], kaynak));
        }
    }
    return depo;
}

QString MusteriExtreBack::vadeTarihi(const Json &p)
{
    // Text is decoded first; a list is used as it is.
    const Json plan = p.is_string() ? Ortak::qevJsonDecode(p) : p;
    if (!plan.is_array() || plan.empty())
        return QString();
    // Only the first entry is looked at: if it has no readable date, the result is empty even when
    // later entries have one.
    const Json *d = QevAlan::bul(plan.front(), "DATE_");
    if (!d || !d->is_string())
        return QString();
    const auto t = QevDateTime::fromIso(d->get_ref<const std::string &>());
    if (!t || !t->isValid())
        return QString();
    // The day is taken as written, without the change to local time that gun makes.
    return Ortak::formatDatetime(QDateTime(t->date(), QTime(0, 0)));
}

MusteriExtreBack::Ozet MusteriExtreBack::hesapOzeti(const CariExtre &extre)
{
    Ozet o;
    // Runs parallel to o.satirlar: the code at place i belongs to the group at place i. Both must
    // grow together, as the position found here indexes the groups below.
    std::vector<qint64> kodlar;
    const QevSatirDeposu &d = satirlar(extre);
    Hucreler h{d, {}};
    const int kodS = d.sutun("TRCODE"), adS = d.sutun("ISLEM_ADI"), borcS = d.sutun("DEBIT"), alacakS = d.sutun("CREDIT");
    for (size_t r = 0; r < d.satirSayisi(); ++r) {
        const auto kod = h.tamKismi(r, kodS);
        if (!kod || *kod <= 0)
            continue;
        const auto yer = std::find(kodlar.begin(), kodlar.end(), *kod);
        const double borc = h.ondalik(r, borcS).value_or(0.0), alacak = h.ondalik(r, alacakS).value_or(0.0);
        // The first row of a code opens its group and gives it its name; later rows only add to
        // the sums. Code 38 with debit 100, code 1 with credit 40 and code 38 with debit 50 make
        // two groups, 150/0 and 0/40.
        if (yer == kodlar.end()) {
            kodlar.push_back(*kod);
            o.satirlar.push_back(Json{{"TRCODE", std::to_string(*kod)},
                                      {"ISLEM_ADI", toStd(QevAlan::duzMetin(h.deger(r, adS)))},
                                      {"BORC_TOPLAM", borc},
                                      {"ALACAK_TOPLAM", alacak}});
        } else {
            Json &grup = o.satirlar[size_t(yer - kodlar.begin())];
            grup["BORC_TOPLAM"] = grup["BORC_TOPLAM"].get<double>() + borc;
            grup["ALACAK_TOPLAM"] = grup["ALACAK_TOPLAM"].get<double>() + alacak;
        }
    }
    // Summed from the groups, so the grand totals match the lines listed and leave out the rows
    // skipped above.
    for (const Json &g : o.satirlar) {
        o.borc += g["BORC_TOPLAM"].get<double>();
        o.alacak += g["ALACAK_TOPLAM"].get<double>();
    }
    return o;
}

std::shared_ptr<const QevSatirDeposu> MusteriExtreBack::tahsilatSatirlari(const CariExtre &extre)
{
    const QevSatirDeposu &d = satirlar(extre);
    Hucreler h{d, {}};
    const int kodS = d.sutun("TRCODE");
    std::vector<uint32_t> yerler;
    for (size_t r = 0; r < d.satirSayisi(); ++r) {
        // The whole-number reader is used here, not the whole-part one of hesapOzeti. A row
        // without a usable code is left out.
        const auto kod = QevAlan::tamSayiMetinDahil(h.deger(r, kodS));
        if (kod && tahsilatKodu(*kod))
            yerler.push_back(uint32_t(r));
    }
    return QevSatirDeposu::secilenSatirlar(d, yerler);
}
