/*
 * Keeps the fixed table of route names and passes navigation requests to whichever root component
 * is mounted. The table is built once, on first use, and is read through tanimlar() and bul(). The
 * mounted root is one shared pointer, set and released by the root itself and not owned here. The
 * navigation calls hand their name to that root without consulting the table; with no root mounted
 * they go to kokYok(), which logs the name and asks for the failure alert. Mounting must therefore
 * come before navigation.
 */
#include "qevrotalar.h"

#include "qevdialogservice.h"

#include <QDebug>

namespace {

// Returns a reference to the pointer itself, so setKok() and kokuBirak() assign through it. It is
// null until a root is mounted.
QevRotaKoku *&mevcutKok()
{
    static QevRotaKoku *k = nullptr;
    return k;
}

// Both texts are copied into QStrings, so a caller may pass the c_str() of a temporary, as the
// controlled dispatch loop does. Routes without arguments get an empty map, not null.
QevRota rota(const char *ad, const char *sayfa, Json argumanlar = Json::object())
{
    return QevRota{QString::fromUtf8(ad), QString::fromUtf8(sayfa), std::move(argumanlar)};
}

// An ordered map of fixed arguments.
Json arg(std::initializer_list<std::pair<const char *, Json>> alanlar)
{
    // Starting from an object keeps the result a map even when no fields are given. Fields go in
    // as listed, and a repeated key would overwrite the earlier value.
    Json j = Json::object();
    for (const auto &[ad, deger] : alanlar)
        j[ad] = deger;
    return j;
}

// The order of the entries is part of the result, since QevRotaKoku::rotaTablosu() promises its
// names in the same order. A new route therefore belongs at its intended place, not simply at the
// end.
std::vector<QevRota> tabloyuKur()
{
    // One JSON text, copied into each route that passes it as "sayfaTuru".
    const Json standart = "standart";
    std::vector<QevRota> t;
    // Counts the entries, including the three that the loop below adds, so the vector is allocated
    // once. A different number would change no result, just the allocations.
    t.reserve(81);
    t.push_back(rota("/girisPage", "GirisPage"));
    t.push_back(rota("/bildirimPage", "BildirimListesiPage"));
    t.push_back(rota("/anasayfa", "AnasayfaPage"));
    t.push_back(rota("/StokListePage", "StokListePage",
                     arg({{"cokluSecimModu", true}, {"sayfaModu", 0}, {"hazirSonuclar", Json::array()},
                          {"belgeTuru", -1}, {"haricUrunler", Json::array()}})));
    t.push_back(rota("/MusteriListePage", "MusteriListePage", arg({{"mod", 0}})));
    t.push_back(rota("/TupGazIslemAnasayfaPage", "NivroAnasayfaPage"));
    t.push_back(rota("/AyarlarPage", "AyarlarPage"));
    t.push_back(rota("/DepoStoklariPage", "DepoListePage"));
    // This and the next two routes open the same page class and are told apart by "modul" alone:
    // 1, 2 and 3. The route name does not reach the page through these arguments.
    t.push_back(rota("/SiparislerPage", "BelgeListesiPage",
                     arg({{"modul", 1}, {"ilkSekme", 0}, {"sayfaTuru", standart}})));
    t.push_back(rota("/FaturalarPage", "BelgeListesiPage",
                     arg({{"modul", 2}, {"ilkSekme", 0}, {"sayfaTuru", standart}})));
    t.push_back(rota("/IrsaliyelerPage", "BelgeListesiPage",
                     arg({{"modul", 3}, {"ilkSekme", 0}, {"sayfaTuru", standart}})));
    t.push_back(rota("/AnaRaporlarPage", "AnaRaporlarPage"));
    t.push_back(rota("/SyncPage", "SyncPage"));
    t.push_back(rota("/SiparisOnaylamaPage", "OnaylamaPage"));
    t.push_back(rota("/PerakendeIslemleriPage", "PerakendePage"));
    t.push_back(rota("/TahsilatlarPage", "BelgeListesiTahsilatPage"));
    t.push_back(rota("/MarketPage", "MarketAnasayfaPage"));
    t.push_back(rota("/SayimPage", "SayimPage", arg({{"sayimListesi", -1}, {"depo", -1}})));
    t.push_back(rota("/ZiyaretAnasayfaPage", "ZiyaretlerPage"));
    t.push_back(rota("/SayimListesiPage", "SayimListesiPage"));
    t.push_back(rota("/FiyatKontrolPage", "FiyatKontrolPage"));
    t.push_back(rota("/SevkIslemleriPage", "SevkIslemleriAnasayfaPage"));
    t.push_back(rota("/Musteri360Page", "Musteri360Page", arg({{"cari", -1}, {"ilkTablo", 1}})));
    t.push_back(rota("/RotaPage", "RotaPage"));
    t.push_back(rota("/YonetimKisayollarPage", "YonetimAnasayfaPage"));
    t.push_back(rota("/UretimAnaSayfaPage", "UretimAnasayfaPage"));
    // Controlled dispatch: the mode, the route name without its slash as the page key,
    // then 1 and -1.
    for (const auto &[ad, mod] : {std::pair{"KontrolluSevkPageSiparisIrsaliye", 3},
                                  std::pair{"KontrolluSevkPageSiparisFatura", 2},
                                  std::pair{"KontrolluSevkPageSiparisKontrol", 1}})
        t.push_back(rota((std::string("/") + ad).c_str(), "KontrolluSevkSiparisPage",
                         arg({{"mod", mod}, {"sayfaAnahtari", ad}, {"deger3", 1}, {"deger4", -1}})));
    // "sayfaAnahtari" repeats the route name without its slash, as in the loop above, so renaming
    // the route means changing both texts.
    t.push_back(rota("/KontrolluSevkStokFisPageIrsaliyeFatura", "KontrolluSevkStokFisPage",
                     arg({{"mod", 1}, {"sayfaAnahtari", "KontrolluSevkStokFisPageIrsaliyeFatura"}})));
    // This route and the next share a page class and differ in "mod", 3 here and 2 there; neither
    // passes a page key.
    t.push_back(rota("/KontrolluSevkStokFisPageIrsaliyeKontrol", "KontrolluSevkStokFisIrsaliyeKontrolPage",
                     arg({{"mod", 3}})));
    t.push_back(rota("/KontrolluSevkStokFisPageFaturaKontrol", "KontrolluSevkStokFisIrsaliyeKontrolPage",
                     arg({{"mod", 2}})));
    t.push_back(rota("/KontrolluSevkStokFisPageTransferKontrol", "KontrolluSevkStokFisPage",
                     arg({{"mod", 4}, {"sayfaAnahtari", "KontrolluSevkStokFisPageTransferKontrol"}})));
    t.push_back(rota("/BelgeNumaralandirmaPage", "BelgeNoPage"));
    t.push_back(rota("/seriLotSayimPage", "SeriLotSayimPage"));
    t.push_back(rota("/GunSonuPage", "GunSonuPage"));
    t.push_back(rota("/SayilmayanUrunlerPage", "SayilmayanUrunlerPage"));
    // "hazirKartlar" is present with a null value, which differs from leaving the key out and from
    // the empty list that "/StokListePage" passes. The next route changes "listeTuru" alone.
    t.push_back(rota("/TupKimlikKartiListePage", "TupKimlikKartlariPage",
                     arg({{"secici", 0}, {"hazirKartlar", nullptr}, {"listeTuru", "tupListesi"}})));
    t.push_back(rota("/TestTarihiYaklasanTupler", "TupKimlikKartlariPage",
                     arg({{"secici", 0}, {"hazirKartlar", nullptr}, {"listeTuru", "testTarihiYaklasanTupListesi"}})));
    // The same page class as "/MusteriListePage", which passes "mod" 0.
    t.push_back(rota("/MusteriListeTupPage", "MusteriListePage", arg({{"mod", 2}})));
    t.push_back(rota("/DolumOperasyonuPage", "DolumOperasyonuAnasayfaPage"));
    t.push_back(rota("/TupDonusumPage", "TupKimlikKartiDonusumDegisimPage", arg({{"tur", "donusum"}})));
    t.push_back(rota("/TupDegisimPage", "TupKimlikKartiDonusumDegisimPage", arg({{"tur", "degisim"}})));
    t.push_back(rota("/TydRaporlarAnasayfaPage", "AnaRaporlarPage"));
    t.push_back(rota("/MalTeslimFisleriPage", "MalTeslimFisleriPage", arg({{"bayrak", false}})));
    t.push_back(rota("/GazListesiPage", "GazCinsleriPage", arg({{"deger", 0}})));
    t.push_back(rota("/MtpListePage", "TupKimlikKartiMtpPage"));
    t.push_back(rota("/TupKiraUygulaGenel", "TupKimlikKartiKiraPage"));
    t.push_back(rota("/BekleyenFislerPage", "BekleyenFislerPage"));
    t.push_back(rota("/HataliFislerPage", "HataliFislerPage"));
    t.push_back(rota("/TekliflerPage", "TeklifFisleriAnasayfaPage"));
    t.push_back(rota("/EntegrasyonFirmaEslestirme", "TarloEslestirilenKayitlarPage"));
    t.push_back(rota("/TupSayimPage", "TupKimlikKartiSayimAnasayfa"));
    t.push_back(rota("/KampanyaListesiPage", "KampanyalarPage"));
    t.push_back(rota("/KategoriYonetimiPage", "KategorilerPage", arg({{"deger", 1}})));
    t.push_back(rota("/DinamikSayfalarPage", "DinamikSayfalarPage"));
    t.push_back(rota("/PersonelKonumPage", "KonumTakibiPage"));
    t.push_back(rota("/BildirimYonetimiPage", "BildirimYonetimiPage"));
    t.push_back(rota("/DovizYonetimiPage", "DovizYonetimiPage"));
    t.push_back(rota("/PersonellerPage", "PersonellerPage", arg({{"deger", 0}})));
    t.push_back(rota("/YaziciTasarimlariPage", "YaziciTasarimlariPage"));
    t.push_back(rota("/TalepFisleriPage", "TalepFisListePage"));
    t.push_back(rota("/RotaDuzenlePage", "RotaDuzenlePage"));
    t.push_back(rota("/TupMuayene", "TupMuayenePage", arg({{"islem", 1}})));
    t.push_back(rota("/TupTest", "TupMuayenePage", arg({{"islem", 2}})));
    // Same page and "modul" as "/SiparislerPage"; "ilkSekme" is 1 here instead of 0.
    t.push_back(rota("/NivroSiparisler", "BelgeListesiPage",
                     arg({{"modul", 1}, {"ilkSekme", 1}, {"sayfaTuru", standart}})));
    t.push_back(rota("/KarsilanacakTalepFisleriPage", "KarislanacakTalepFisleriPage"));
    t.push_back(rota("/DuyuruHaberYonetimiPage", "DuyuruHaberYonetimPage"));
    t.push_back(rota("/RestLogKayitlari", "RestLogKayitlariPage"));
    t.push_back(rota("/AjandaPage", "AjandaPage"));
    t.push_back(rota("/MaliyetTurYonetimi", "MaliyetTurYonetimPage"));
    t.push_back(rota("/SevkVeDagitimPage", "SevkveDagitimPage"));
    t.push_back(rota("/SoforBilgileriPage", "SoforBilgileriPage"));
    t.push_back(rota("/AracTanimiPage", "AracTanimiPage", arg({{"sayfaTuru", standart}})));
    t.push_back(rota("/DagitimRotasiPage", "DagitimRotasiPage", arg({{"sayfaTuru", standart}})));
    t.push_back(rota("/DagitimEmriPage", "DagitimEmriPage", arg({{"sayfaTuru", standart}})));
    t.push_back(rota("/TeslimatListesiPage", "TeslimatListesiPage", arg({{"bayrak", false}, {"dagitimEmri", -1}})));
    t.push_back(rota("/MusteriDagilimiPage", "MusteriDagilimiPage"));
    t.push_back(rota("/UrunToplamaPage", "UrunToplamaPage"));
    t.push_back(rota("/UrunTeslimatPage", "UrunTeslimatPage"));
    t.push_back(rota("/NivroKontrolRaporlari", "TkkKontrolRaporlariAnasayfaPage"));
    return t;
}

// The name is taken by value so that the coroutine owns it across the wait for the alert. The
// result is a null Json, the same answer a root gives for a route it lacks.
QCoro::Task<Json> kokYok(QString ad)
{
    qWarning().noquote() << "Sayfa açılamadı, kök bileşen yok:" << ad;
    // Held in a local so that the service outlives the wait on the next line.
    const auto dialogs = QevDialogService::olustur();
    co_await dialogs->islemdeHataOlustu();
    co_return Json();
}

} // namespace

const std::vector<QevRota> &QevRotalar::tanimlar()
{
    // The vector is const and lives until the program ends, so the pointers that bul() returns
    // into it stay valid.
    static const std::vector<QevRota> t = tabloyuKur();
    return t;
}

// A linear search by exact text, with the slash and letter case included: "/girisPage" is found,
// while "girisPage" and "/GirisPage" give null.
const QevRota *QevRotalar::bul(const QString &ad)
{
    for (const QevRota &r : tanimlar())
        if (r.ad == ad)
            return &r;
    return nullptr;
}

// Replaces whatever root was mounted before. The caller keeps ownership and must release the
// pointer through kokuBirak() before the object goes.
void QevRotalar::setKok(QevRotaKoku *kok) { mevcutKok() = kok; }

// Clears the pointer just when it still belongs to the caller. If root B was mounted while root A
// was closing, A's late release leaves B in place.
void QevRotalar::kokuBirak(QevRotaKoku *kok)
{
    if (mevcutKok() == kok)
        mevcutKok() = nullptr;
}

QevRotaKoku *QevRotalar::kok() { return mevcutKok(); }

// Not a coroutine itself: it returns the root's task, or that of kokYok(), for the caller to
// await. The root decides whether the name can be opened.
QCoro::Task<Json> QevRotalar::pushNamed(QString ad)
{
    if (QevRotaKoku *k = mevcutKok())
        return k->pushNamed(std::move(ad));
    return kokYok(std::move(ad));
}

// Takes a page class name, not a route name, so no leading slash is expected; without a root that
// class name is what gets logged.
QCoro::Task<Json> QevRotalar::pushSayfa(QString sinif)
{
    if (QevRotaKoku *k = mevcutKok())
        return k->pushSayfa(std::move(sinif));
    return kokYok(std::move(sinif));
}

// Answers at once with a bool, so callers outside a coroutine can use it.
bool QevRotalar::pushNamedAndRemoveAll(QString ad)
{
    if (QevRotaKoku *k = mevcutKok())
        return k->pushNamedAndRemoveAll(std::move(ad));
    // The task is dropped on purpose of the plain return type: a QCoro task starts running when
    // called and carries on without its handle, so the alert is still asked for while false is
    // returned.
    kokYok(std::move(ad));
    return false;
}
