#include "baslangic.h"

#include "aramadizinleri.h"
#include "baserepository.h"
#include "ortaknative.h"
#include "qevdepoanahtari.h"
#include "qevdeployment.h"
#include "qevlocalstorage.h"
#include "qevsqlite.h"
#include "static.h"
#include "sync.h"

#include <QDebug>
#include <QLocale>
#include <memory>

namespace {

std::unique_ptr<OrtakNative> &ortakNativeKutusu()
{
    static std::unique_ptr<OrtakNative> o;
    return o;
}

// True when the table holds at least one row (a read of at most one row).
bool satirVar(const char *tablo)
{
    const BaseRepository repo(tablo);
    auto rows = repo.getAll({.entity = std::nullopt, .take = 1, .takeDahil = true});
    if (!rows) {
        qWarning().noquote() << "Başlangıç:" << tablo << "okunamadı:" << rows.error();
        return false;
    }
    return !rows->empty();
}

} // namespace

bool &Baslangic::ilkKurulum()
{
    static bool bayrak = false;
    return bayrak;
}

OrtakNative &Baslangic::ortakNative()
{
    auto &o = ortakNativeKutusu();
    if (!o)
        o = std::make_unique<OrtakNative>();
    return *o;
}

void Baslangic::unut()
{
    ilkKurulum() = false;
    ortakNativeKutusu().reset();
}

QString Baslangic::cihazDili() { return cihazDili(QLocale::system()); }

QString Baslangic::cihazDili(const QLocale &sistem)
{
    const QStringList diller = sistem.uiLanguages();
    const QLocale ilk = diller.isEmpty() ? sistem : QLocale(diller.first());
    if (ilk.language() == QLocale::C || ilk.language() == QLocale::AnyLanguage)
        return QStringLiteral("tr");
    return QLocale::languageToCode(ilk.language());
}

QCoro::Task<Baslangic::Sonuc> Baslangic::calistir(QString cihazDili)
{
    Sonuc sonuc;
    // The deployment's configuration: keys, credentials and outside addresses.
    QevDeployment::yukle();
    // The at-rest key of the stored tokens and passwords, before the store is read.
    co_await QevDepoAnahtari::hazirla();

    // The culture: a stored one stays, else the device language when the culture list
    // has it, else "en"; an empty stored text is Turkish.
    QevLocalStorage storage;
    sonuc.kultur = co_await storage.culture(cihazDili);

    // Its translation map. A culture without a file of its own is shown in English
    // rather than as bare keys; with no file at all start-up stops.
    if (!Static::dilDosyasiYukle(sonuc.kultur)
        && (sonuc.kultur == QLatin1String("en") || !Static::dilDosyasiYukle(QStringLiteral("en")))) {
        sonuc.hata = QStringLiteral("Dil dosyası okunamadı.");
        co_return sonuc;
    }

    // The database: opened, every missing table created; a search copy or index out of
    // step is made anew on a worker once the first screen is up.
    AramaDizinleri::ertele(true);
    if (const DbStatus db = QevSqlite::createAndOpenDatabase(); !db) {
        qWarning().noquote() << "Yerel veritabanı açılamadı:" << db.error();
        sonuc.hata = QStringLiteral("Yerel veritabanı açılamadı.");
        co_return sonuc;
    }

    // Views, settings over their defaults, the company and the page list.
    if (!co_await Sync().veritabaniHazirla(false))
        qWarning().noquote() << "Veritabanı hazırlığının bir adımı başarısız oldu; başlangıç sürüyor.";

    // The three start-up tables, in this order.
    const bool servis = satirVar("M_SERVICE_INFO");
    const bool kullanici = satirVar("M_USER");
    const bool sayfa = satirVar("M_PAGE");
    if (servis && kullanici && sayfa) {
        // Started alongside the first screen, never waited for.
        OrtakNative &native = ortakNative();
        native.initOneSignal();
        native.initGeopos();
        sonuc.ilkEkran = IlkEkran::Giris;
    } else {
        ilkKurulum() = true;
        sonuc.ilkEkran = IlkEkran::IlkKurulum;
    }
    co_return sonuc;
}
