#include "aramadizinleri.h"

#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "qevgorev.h"
#include "qevsqlite.h"
#include "qevsqliteisci.h"
#include "stokaramatablosu.h"
#include "trigramindeksi.h"

#include <QDebug>
#include <QFuture>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>

namespace {

struct Durum
{
    bool ertele = false;
    bool calisiyor = false;
    bool ilkEkranGecti = false; // `baslat` was called once: later openings start it themselves
    bool planli = false;
    std::vector<std::string> bekleyenler; // in the order they were noted
};

Durum &durum()
{
    static Durum d;
    return d;
}

// Makes one of them anew in one transaction of a worker's own connection: the old state
// stays whole when a statement fails.
QString yenidenKur(SqliteAccess *erisim, QString yol, std::vector<std::string> betik)
{
    auto baglanti = QevSqliteIsci::Baglanti::ac(*erisim, yol);
    if (!baglanti)
        return baglanti.error();
    if (DbStatus s = StokAramaTablosu::katlamaFonksiyonunuKur((*baglanti)->handle()); !s)
        return s.error();
    for (const std::string &sql : betik)
        if (DbResult<qint64> r = (*baglanti)->calistir(sql); !r)
            return r.error();
    const DbStatus s = (*baglanti)->commit();
    return s ? QString() : s.error();
}

// The statements that make this one anew; none for a name that is no copy or index.
std::vector<std::string> betigi(const std::string &ad)
{
    if (ad == StokAramaTablosu::tablo)
        return StokAramaTablosu::yenidenKurBetigi(QevSqlite::tableExists(StokAramaTablosu::dizin).valueOr(false));
    if (ad == StokAramaTablosu::dizin)
        return StokAramaTablosu::dizinYenidenKurBetigi();
    if (const TrigramIndeksi::Tanim *t = TrigramIndeksi::tanim(ad))
        return TrigramIndeksi::yenidenKurBetigi(*t);
    return {};
}

} // namespace

AramaDizinleri &AramaDizinleri::ortak()
{
    static AramaDizinleri *o = new AramaDizinleri;
    return *o;
}

void AramaDizinleri::ertele(bool acik) { durum().ertele = acik; }
bool AramaDizinleri::ertelemeAcik() { return durum().ertele; }

void AramaDizinleri::ertelendi(const std::string &ad)
{
    Durum &d = durum();
    auto &l = d.bekleyenler;
    if (std::find(l.begin(), l.end(), ad) == l.end())
        l.push_back(ad);
    // An opening after the first screen (the reset's) starts the worker once it is done.
    if (d.ilkEkranGecti && !d.planli) {
        d.planli = true;
        QTimer::singleShot(0, &ortak(), [] {
            durum().planli = false;
            QevGorev::baslat(baslat());
        });
    }
}

bool AramaDizinleri::bekliyor(const std::string &ad)
{
    const auto &l = durum().bekleyenler;
    return !l.empty() && std::find(l.begin(), l.end(), ad) != l.end();
}

bool AramaDizinleri::bekleyenVar() { return !durum().bekleyenler.empty(); }

void AramaDizinleri::unut() { durum().bekleyenler.clear(); }

QCoro::Task<bool> AramaDizinleri::baslat()
{
    Durum &d = durum();
    d.ilkEkranGecti = true;
    if (d.calisiyor || !QevSqlite::isOpen())
        co_return false;
    d.calisiyor = true;
    bool hepsi = true;
    const int toplam = int(d.bekleyenler.size());
    int biten = 0;
    if (toplam > 0)
        Q_EMIT ortak().ilerleme(0, toplam);
    SqliteAccess *erisim = &Platform::get<SqliteAccess>();
    const QString yol = QevSqlite::databasePath();
    // A copy, then its index, then the other indexes: each read of the window sees the
    // old state until its transaction commits, and the plain statement until then.
    const std::vector<std::string> sira = d.bekleyenler;
    for (const std::string &ad : sira) {
        std::vector<std::string> betik = betigi(ad);
        QString hata = betik.empty() ? QStringLiteral("no such search copy or index") : QString();
        if (hata.isEmpty()) {
            QFuture<QString> is = QtConcurrent::run(yenidenKur, erisim, yol, std::move(betik));
            hata = co_await is;
        }
        if (!hata.isEmpty()) {
            // It stays out of use: its search reads the plain statement.
            qWarning().noquote() << "Arama dizini yeniden kurulamadı; arama dizinsiz sürüyor:"
                                 << QString::fromStdString(ad) << hata;
            hepsi = false;
        } else {
            auto &l = d.bekleyenler;
            l.erase(std::remove(l.begin(), l.end(), ad), l.end());
            // What was remembered of the schema and of the noted rows was of before.
            TrigramIndeksi::unut();
        }
        Q_EMIT ortak().ilerleme(++biten, toplam);
    }
    d.calisiyor = false;
    co_return hepsi;
}
