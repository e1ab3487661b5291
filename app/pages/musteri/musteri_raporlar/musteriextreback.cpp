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

const Json &bosListe()
{
    static const Json l = Json::array();
    return l;
}

// The local calendar day of a row's date; none when it has no readable date.
std::optional<QDate> gunu(const Json *d)
{
    if (!d || !d->is_string())
        return std::nullopt;
    const std::string &metin = d->get_ref<const std::string &>();
    const auto t = QevDateTime::fromIso(metin);
    if (!t || !t->isValid())
        return std::nullopt;
    return t->isUtc() ? t->toLocal().date() : t->date();
}

// `TRCURR` written as text, as the currency choice compares it.
std::string paraBirimiMetni(const Json &satir)
{
    const Json &v = QevAlan::deger(satir, "TRCURR");
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return "null";
    return v.dump();
}

bool tahsilatKodu(qint64 kod)
{
    switch (kod) {
    case 1: case 4: case 5: case 20: case 61: case 62: case 70: return true;
    default: return false;
    }
}

} // namespace

const Json &MusteriExtreBack::satirlar(const Json &extre)
{
    const Json *l = QevAlan::bul(extre, "ExtreListesi");
    return l && l->is_array() ? *l : bosListe();
}

double MusteriExtreBack::tutar(const Json &satir, const char *anahtar)
{
    return QevAlan::ondalikMetinDahil(satir, anahtar).value_or(0.0);
}

Json MusteriExtreBack::dovizCinsleriniGetir(const Json &extre)
{
    Json liste = Json::array();
    liste.push_back(Json{{"DovizTipi", -1}, {"DovizAdi", "Tümü"}});
    std::vector<std::string> gorulen;
    BllDovizCins dovizler;
    for (const Json &satir : satirlar(extre)) {
        const std::string tur = paraBirimiMetni(satir);
        if (std::find(gorulen.begin(), gorulen.end(), tur) != gorulen.end())
            continue;
        gorulen.push_back(tur);
        RepositoryGetAllArgs a;
        a.entity = Json{{"DovizTipi", QevAlan::deger(satir, "TRCURR")}};
        a.take = 1;
        const auto bulunan = dovizler.getAll(a);
        if (bulunan && !bulunan->empty())
            liste.push_back(bulunan->front());
    }
    return liste;
}

MusteriExtreSatirlari MusteriExtreBack::hesapla(Json &extre, const MusteriExtreSecimi &secim, const QDateTime &simdi)
{
    MusteriExtreSatirlari s;
    auto it = extre.find("ExtreListesi");
    if (it == extre.end() || !it->is_array())
        return s;
    Json &liste = *it;
    const size_t n = liste.size();
    const QDate bugun = simdi.date();
    const bool paraSecili = secim.dovizTipi >= 0;
    const std::string secilen = std::to_string(secim.dovizTipi);
    if (paraSecili) {
        for (size_t i = 0; i < n; ++i)
            if (paraBirimiMetni(liste[i]) == secilen)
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
    double bakiye = 0;
    for (size_t i : s.kaynak) {
        Json &satir = liste[i];
        if (!satir.is_object())
            continue;
        // The five fields of a row found in one pass over it: a rebuild reads every row.
        const Json *borc = nullptr, *alacak = nullptr, *kodAlani = nullptr, *tarih = nullptr;
        Json *bakiyeAlani = nullptr;
        for (auto &[ad, deger] : satir.get_ref<Json::object_t &>()) {
            // Compared as views: the length first, the letters only when it matches.
            const std::string_view a(ad);
            if (a == "DEBIT")
                borc = &deger;
            else if (a == "CREDIT")
                alacak = &deger;
            else if (a == "TRCODE")
                kodAlani = &deger;
            else if (a == "DATE_")
                tarih = &deger;
            else if (a == "BAKIYE")
                bakiyeAlani = &deger;
        }
        auto sayi = [](const Json *v) { return v ? QevAlan::ondalikMetinDahil(*v).value_or(0.0) : 0.0; };
        bakiye += sayi(borc) - sayi(alacak);
        const qint64 kod = kodAlani ? QevAlan::tamKismiMetinDahil(*kodAlani).value_or(0) : 0;
        const bool gorunur = (secim.tumSatirlar || kod > 0) && gunu(tarih).value_or(bugun) >= secim.baslangic;
        // Written last: a new key may move the row's fields that the pointers above name.
        if (bakiyeAlani)
            *bakiyeAlani = bakiye;
        else
            satir["BAKIYE"] = bakiye;
        if (gorunur)
            s.gorunen.push_back(i);
    }
    double dovizli = 0;
    for (size_t i : s.doviz) {
        Json &satir = liste[i];
        if (!satir.is_object())
            continue;
        dovizli += tutar(satir, "DEBIT_CUR") - tutar(satir, "CREDIT_CUR");
        satir["DOVIZLI_BAKIYE"] = dovizli;
    }
    return s;
}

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

namespace {

// The fields of a statement row that its table row keeps (the columns shown pick what they
// read); an empty line explanation is left out: its cells show the empty text all the same.
bool tablodaKalir(std::string_view ad, const Json &deger, bool bakiyeler)
{
    static constexpr std::string_view temel[] = {"DATE_",  "TRANNO",       "ISLEM_ADI",     "LINEEXP",
                                                 "DEBIT",  "CREDIT",       "TRCODE",        "SOURCEFREF",
                                                 "DEBIT_CURSTR", "CREDIT_CURSTR"};
    if (bakiyeler && (ad == "BAKIYE" || ad == "DOVIZLI_BAKIYE"))
        return true;
    if (ad == "LINEEXP" && deger.is_string() && deger.get_ref<const std::string &>().empty())
        return false;
    return std::find(std::begin(temel), std::end(temel), ad) != std::end(temel);
}

} // namespace

Json MusteriExtreBack::tabloSatiri(const Json &satir, bool vadeSutunu)
{
    Json t = Json::object();
    if (!satir.is_object())
        return t;
    auto &alanlar = static_cast<Json::object_t::Container &>(t.get_ref<Json::object_t &>());
    alanlar.reserve(satir.size() + 1);
    for (const auto &[ad, deger] : satir.get_ref<const Json::object_t &>())
        if (tablodaKalir(ad, deger, true))
            alanlar.emplace_back(ad, deger);
    if (vadeSutunu)
        alanlar.emplace_back("VT", toStd(vadeTarihi(satir)));
    return t;
}

std::shared_ptr<QevSatirDeposu> MusteriExtreBack::tabloDeposu(const Json &extre, bool vadeSutunu)
{
    auto depo = std::make_shared<QevSatirDeposu>();
    for (const Json &satir : satirlar(extre)) {
        depo->satirBasla();
        if (!satir.is_object())
            continue;
        for (const auto &[ad, deger] : satir.get_ref<const Json::object_t &>())
            if (tablodaKalir(ad, deger, false))
                depo->alanKoy(ad, deger);
        if (vadeSutunu)
            depo->metinAlaniKoy("VT", toStd(vadeTarihi(satir)));
    }
    depo->sikistir();
    return depo;
}

std::shared_ptr<const QevSatirDeposu> MusteriExtreBack::tabloSatirlari(const QevSatirDeposu &temel, const Json &extre,
                                                                      const MusteriExtreSatirlari &s)
{
    const Json &liste = satirlar(extre);
    std::vector<uint32_t> yerler;
    yerler.reserve(s.gorunen.size());
    for (size_t i : s.gorunen)
        if (i < liste.size() && i < temel.satirSayisi())
            yerler.push_back(uint32_t(i));
    std::shared_ptr<QevSatirDeposu> depo = QevSatirDeposu::secilenSatirlar(temel, yerler);
    // The two balances found in one pass over each row: a rebuild writes them for every
    // visible movement. A column is added only when a row has its balance.
    int bakiye = -1, dovizli = -1;
    for (size_t r = 0; r < yerler.size(); ++r) {
        const Json &satir = liste[yerler[r]];
        if (!satir.is_object())
            continue;
        for (const auto &[ad, deger] : satir.get_ref<const Json::object_t &>()) {
            const std::string_view a(ad);
            if (a == "BAKIYE") {
                if (bakiye < 0)
                    bakiye = depo->sutunEkle("BAKIYE");
                depo->hucreYaz(r, bakiye, deger);
            } else if (a == "DOVIZLI_BAKIYE") {
                if (dovizli < 0)
                    dovizli = depo->sutunEkle("DOVIZLI_BAKIYE");
                depo->hucreYaz(r, dovizli, deger);
            }
        }
    }
    return depo;
}

QString MusteriExtreBack::vadeTarihi(const Json &satir)
{
    const Json *p = QevAlan::bul(satir, "PAYTRANS_JSON");
    if (!p)
        return QString();
    const Json plan = p->is_string() ? Ortak::qevJsonDecode(*p) : *p;
    if (!plan.is_array() || plan.empty())
        return QString();
    const Json *d = QevAlan::bul(plan.front(), "DATE_");
    if (!d || !d->is_string())
        return QString();
    const auto t = QevDateTime::fromIso(d->get_ref<const std::string &>());
    if (!t || !t->isValid())
        return QString();
    return Ortak::formatDatetime(QDateTime(t->date(), QTime(0, 0)));
}

MusteriExtreBack::Ozet MusteriExtreBack::hesapOzeti(const Json &extre)
{
    Ozet o;
    std::vector<qint64> kodlar;
    for (const Json &satir : satirlar(extre)) {
        const auto kod = QevAlan::tamKismiMetinDahil(satir, "TRCODE");
        if (!kod || *kod <= 0)
            continue;
        const auto yer = std::find(kodlar.begin(), kodlar.end(), *kod);
        const double borc = tutar(satir, "DEBIT"), alacak = tutar(satir, "CREDIT");
        if (yer == kodlar.end()) {
            kodlar.push_back(*kod);
            o.satirlar.push_back(Json{{"TRCODE", std::to_string(*kod)},
                                      {"ISLEM_ADI", toStd(QevAlan::duzMetin(satir, "ISLEM_ADI"))},
                                      {"BORC_TOPLAM", borc},
                                      {"ALACAK_TOPLAM", alacak}});
        } else {
            Json &grup = o.satirlar[size_t(yer - kodlar.begin())];
            grup["BORC_TOPLAM"] = grup["BORC_TOPLAM"].get<double>() + borc;
            grup["ALACAK_TOPLAM"] = grup["ALACAK_TOPLAM"].get<double>() + alacak;
        }
    }
    for (const Json &g : o.satirlar) {
        o.borc += g["BORC_TOPLAM"].get<double>();
        o.alacak += g["ALACAK_TOPLAM"].get<double>();
    }
    return o;
}

std::vector<Json> MusteriExtreBack::tahsilatSatirlari(const Json &extre)
{
    std::vector<Json> l;
    for (const Json &satir : satirlar(extre)) {
        const auto kod = QevAlan::tamSayiMetinDahil(satir, "TRCODE");
        if (kod && tahsilatKodu(*kod))
            l.push_back(satir);
    }
    return l;
}
