/*
 * Fills the tile lists and maps a tile's code to the business object and call that download its
 * data. The path of a download is senkIslemi, then baslat, then indir: senkIslemi picks the object
 * and wraps the call in a lambda, baslat starts the coroutine and drops its task, and indir holds
 * both object and lambda until the call has finished. The codes in the lists and those compared in
 * senkIslemi are plain strings that must match exactly, since nothing else ties a tile to its
 * download.
 */
#include "syncpageback.h"

#include "business/bllbanka.h"
#include "business/bllbildirim.h"
#include "business/bllcarikart.h"
#include "business/blldepo.h"
#include "business/blldinamiksayfa.h"
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "business/bllkategori.h"
#include "business/bllkullanici.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllresim.h"
#include "business/bllsabit.h"
#include "business/bllsayfa.h"
#include "business/bllsbttuphareket.h"
#include "business/bllsevkadresleri.h"
#include "business/bllslsman.h"
#include "business/bllstokkarti.h"
#include "business/bllstokkartihs.h"
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "classes/static.h"

#include <QObject>
#include <QPointer>
#include <qcorotask.h>

namespace {
// Runs one download of the object and keeps the object alive until it has finished.
// The task is not awaited: it goes on by itself and frees itself at its end.
template <class T, class Islem>
QCoro::Task<void> indir(std::shared_ptr<T> nesne, Islem islem)
{
    // Both parameters are taken by value and so live in this coroutine's frame. The lambda matters
    // as much as the object: it is itself a coroutine and reaches its captures, such as the screen
    // pointer, through the lambda object. If that were destroyed at the first suspension, the rest
    // of the download would read freed memory.
    co_await islem(*nesne);
}

// A QCoro task starts running at once, so the download's first part runs inside this call, up to
// its first real wait. Dropping the task afterwards does not stop it, but the caller learns
// neither its end nor its result.
template <class T, class Islem>
void baslat(const std::shared_ptr<T> &nesne, Islem islem)
{
    [[maybe_unused]] auto gorev = indir(nesne, std::move(islem));
}

// The colours are written without an alpha byte, and QColor::fromRgb ignores alpha and makes them
// opaque: 0x3F51B5 becomes red 63, green 81, blue 181. With fromRgba the same number would be
// fully transparent. The name is translated at the moment of the call.
SyncMenuOge oge(const char *ad, const char *ikon, QRgb renk, const char *kod, std::optional<int> modul = std::nullopt)
{
    return SyncMenuOge{Static::getLangData(ad), QString::fromLatin1(ikon), QColor::fromRgb(renk),
                       QString::fromLatin1(kod), modul};
}
} // namespace

SyncPageBack::SyncPageBack()
    : m_birim(std::make_shared<BllMiktarBirimDetay>()),
      m_banka(std::make_shared<BllBanka>()),
      m_doviz(std::make_shared<BllDovizCins>()),
      m_sayfa(std::make_shared<BllSayfa>()),
      m_firma(std::make_shared<BllFirma>()),
      m_depo(std::make_shared<BllDepo>()),
      m_slsman(std::make_shared<BllSlsman>()),
      m_sabit(std::make_shared<BllSabit>()),
      m_resim(std::make_shared<BllResim>()),
      m_stokKartiHs(std::make_shared<BllStokKartiHs>()),
      m_stokKarti(std::make_shared<BllStokKarti>()),
      m_cariKart(std::make_shared<BllCariKart>()),
      m_dinamikSayfa(std::make_shared<BllDinamikSayfa>()),
      m_sevkAdresleri(std::make_shared<BllSevkAdresleri>()),
      m_kullanici(std::make_shared<BllKullanici>()),
      m_bildirim(std::make_shared<BllBildirim>()),
      m_tupKimlikKarti(std::make_shared<BllTupKimlikKarti>()),
      m_tupGazKullanim(std::make_shared<BllTupGazKullanim>()),
      m_sbtTupHareket(std::make_shared<BllSbtTupHareket>()),
      m_kategori(std::make_shared<BllKategori>())
{
    // The order here is the order of the tiles on the tab. None of these entries names a server
    // module, so a tap starts its action without a question. Their names keep the language that
    // was set when the companion was made.
    m_syncMenuSabit = {
        oge("birimler", "format_list_numbered", 0x3F51B5, "birim"),
        oge("doviz_cinsleri", "money", 0x4CAF50, "dovizCins"),
        oge("bankalar", "credit_card", 0x009688, "banka"),
        oge("firma", "cabin", 0x795548, "firma"),
        oge("depolar", "shopping_basket", 0xFF9800, "depo"),
        oge("personeller", "supervised_user_circle", 0x2196F3, "personel"),
        oge("yetkiler", "security", 0xF44336, "yetki"),
        oge("satis_personelleri", "personal_injury", 0x673AB7, "satisPersonel"),
        oge("resimler", "wysiwyg", 0x00BCD4, "resim"),
        oge("sabitler", "text_snippet", 0x607D8B, "sabit"),
        oge("bildirim_sablonlari", "notifications_active", 0xE91E63, "bildirim"),
        oge("clear_cache", "delete_sweep", 0x9E9E9E, "cache_sil"),
    };
}

// Gives up only the companion's own references; an object whose download is still running lives on
// in the frame of indir.
SyncPageBack::~SyncPageBack() = default;

// Only "cari" names a server module, 3, so it is the one tile that asks whether to fetch the
// changed records or all of them.
std::vector<SyncMenuOge> SyncPageBack::syncMenuDegisken() const
{
    return {
        oge("cariler", "person_outline", 0x3F51B5, "cari", 3),
        oge("malzemeler", "production_quantity_limits", 0x4CAF50, "malzeme"),
        oge("temp_urunler", "pending_actions", 0xFF9800, "tempUrun"),
        oge("kategoriler", "bubble_chart", 0x9C27B0, "kategori"),
        oge("DinamikSayfalarPage", "dynamic_feed", 0x009688, "dinamikSayfa"),
        oge("sevk_adresleri", "navigation", 0x795548, "sevkAdresleri"),
    };
}

// Codes are compared with their exact case, and the first match ends the search. A new tile needs
// an entry in one of the lists and a branch here with the same code.
void SyncPageBack::senkIslemi(const QString &kod, QObject *sayfa)
{
    // The screen may be gone before a download that takes it has started its indicator.
    const QPointer<QObject> ekran(sayfa);
    if (kod == QLatin1String("birim")) {
        // The lambda may take the object by plain reference, because indir holds the shared
        // pointer for as long as the call runs.
        baslat(m_birim, [](BllMiktarBirimDetay &b) -> QCoro::Task<void> {
            co_await b.miktarBirimDetaylariSunucudanGetir(true);
        });
    } else if (kod == QLatin1String("dovizCins")) {
        baslat(m_doviz, [](BllDovizCins &b) -> QCoro::Task<void> { co_await b.syncDovizCinsi(true); });
    } else if (kod == QLatin1String("banka")) {
        baslat(m_banka, [](BllBanka &b) -> QCoro::Task<void> { co_await b.syncBanka(true); });
    } else if (kod == QLatin1String("firma")) {
        baslat(m_firma, [](BllFirma &b) -> QCoro::Task<void> { co_await b.syncFirma(true); });
    } else if (kod == QLatin1String("depo")) {
        baslat(m_depo, [](BllDepo &b) -> QCoro::Task<void> { co_await b.syncDepolar(true); });
    } else if (kod == QLatin1String("personel")) {
        // The users are downloaded: the skip flag is not set.
        baslat(m_kullanici, [](BllKullanici &b) -> QCoro::Task<void> { co_await b.personelSunucudanGetir(false, true); });
    } else if (kod == QLatin1String("yetki")) {
        baslat(m_sayfa, [](BllSayfa &b) -> QCoro::Task<void> { co_await b.syncYetki(true); });
    } else if (kod == QLatin1String("satisPersonel")) {
        baslat(m_slsman, [](BllSlsman &b) -> QCoro::Task<void> { co_await b.syncSatisElemanlari(true); });
    } else if (kod == QLatin1String("resim")) {
        // The lambda copies the guarded pointer, not the raw one, so a screen destroyed before
        // this point is passed as null instead of as a dangling address.
        baslat(m_resim, [ekran](BllResim &b) -> QCoro::Task<void> { co_await b.resimSync(ekran.data(), true); });
    } else if (kod == QLatin1String("sabit")) {
        baslat(m_sabit, [](BllSabit &b) -> QCoro::Task<void> { co_await b.syncSabitler(true); });
    } else if (kod == QLatin1String("bildirim")) {
        baslat(m_bildirim, [](BllBildirim &b) -> QCoro::Task<void> { co_await b.syncBildirimSablonlari(true); });
    } else if (kod == QLatin1String("cache_sil")) {
        // Only the decoded pictures are forgotten; no table changes and no indicator.
        m_resim->deleteCacheDir();
    } else if (kod == QLatin1String("cari")) {
        // The options are a local of this coroutine, so they stay valid until the awaited download
        // returns.
        baslat(m_cariKart, [ekran](BllCariKart &b) -> QCoro::Task<void> {
            ArtimliIndirmeSecenekleri s;
            s.context = ekran.data();
            s.showLoading = true;
            co_await b.cariKartSunucudanGetir(s);
        });
    } else if (kod == QLatin1String("tupKimlikKarti")) {
        // The cards and the cylinder/gas pairs, one after the other, neither waited for.
        baslat(m_tupKimlikKarti, [ekran](BllTupKimlikKarti &b) -> QCoro::Task<void> {
            ArtimliIndirmeSecenekleri s;
            s.context = ekran.data();
            s.showLoading = true;
            co_await b.syncTupKimlikKarti(s);
        });
        // Starts as soon as the card download reaches its first wait or ends, so the two can
        // overlap and must not rely on each other's rows.
        baslat(m_tupGazKullanim, [ekran](BllTupGazKullanim &b) -> QCoro::Task<void> {
            ArtimliIndirmeSecenekleri s;
            s.context = ekran.data();
            s.showLoading = true;
            co_await b.syncTupGazKullanim(s);
        });
    } else if (kod == QLatin1String("tupHareketleri")) {
        // Takes neither the screen nor any options. Neither tab has a tile with this code, so it
        // runs only when a caller passes the code itself.
        baslat(m_sbtTupHareket, [](BllSbtTupHareket &b) -> QCoro::Task<void> { co_await b.syncTupHareketleri(); });
    } else if (kod == QLatin1String("malzeme")) {
        baslat(m_stokKarti, [ekran](BllStokKarti &b) -> QCoro::Task<void> {
            ArtimliIndirmeSecenekleri s;
            s.context = ekran.data();
            s.showLoading = true;
            co_await b.stoKartiSunucudanGetir(s);
        });
    } else if (kod == QLatin1String("tempUrun")) {
        // This call takes the screen directly instead of through an options object.
        baslat(m_stokKartiHs, [ekran](BllStokKartiHs &b) -> QCoro::Task<void> {
            co_await b.tempStokListesiOlustur(ekran.data());
        });
    } else if (kod == QLatin1String("kategori")) {
        baslat(m_kategori, [](BllKategori &b) -> QCoro::Task<void> { co_await b.syncKategori(true); });
    } else if (kod == QLatin1String("dinamikSayfa")) {
        // Without an indicator: it may run beside another download.
        baslat(m_dinamikSayfa, [](BllDinamikSayfa &b) -> QCoro::Task<void> { co_await b.dinamikSayfalarSync(); });
    } else if (kod == QLatin1String("sevkAdresleri")) {
        baslat(m_sevkAdresleri, [](BllSevkAdresleri &b) -> QCoro::Task<void> { co_await b.sevkAdresleriSync(true); });
    }
}
