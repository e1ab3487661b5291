#include "bllstokkartihs.h"

#include "classes/qevalan.h"
#include "classes/static.h"

#include "classes/qevsqlite.h"
#include "classes/qevsqliteisci.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"

#include <QDateTime>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>
#include <sqlite3.h>

BllStokKartiHs::BllStokKartiHs() : BaseRepository("M_VW_ITEMS_HS_TEMP") {}

QCoro::Task<bool> BllStokKartiHs::tempStokListesiOlustur(QObject *context)
{
    co_await m_localStorage.setLocalStorageString(
        tarihAnahtari(), QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));

    // The overlay over the waiting screen; every way out below closes it.
    std::shared_ptr<QevDialogService::Yukleniyor> overlay;
    if (context)
        overlay = m_dialogs->showLoading(context);
    const bool ok = co_await kopyala();
    if (overlay)
        overlay->kapat();
    co_return ok;
}

namespace {

// Empties the copy and fills it with `doldur` in one transaction of a connection of the
// worker's own: a failure leaves the old copy whole.
DbStatus hizliSatisKopyasiniYaz(SqliteAccess *erisim, QString yol, std::string bosalt, std::string doldur,
                                std::vector<std::string> dizin)
{
    auto baglanti = QevSqliteIsci::Baglanti::ac(*erisim, yol);
    if (!baglanti)
        return DbStatus::failure(baglanti.error());
    if (!dizin.empty())
        if (DbStatus s = StokAramaTablosu::katlamaFonksiyonunuKur((*baglanti)->handle()); !s)
            return s;
    if (const DbResult<qint64> silindi = (*baglanti)->calistir(bosalt); !silindi)
        return DbStatus::failure(silindi.error());
    if (const DbResult<qint64> yazildi = (*baglanti)->calistir(doldur); !yazildi)
        return DbStatus::failure(yazildi.error());
    for (const std::string &sql : dizin)
        if (const DbResult<qint64> r = (*baglanti)->calistir(sql); !r)
            return DbStatus::failure(r.error());
    return (*baglanti)->commit();
}

} // namespace

QCoro::Task<bool> BllStokKartiHs::kopyala()
{
    // The view first: should it fail, the old copy stays as it was.
    if (!co_await m_viewStokKartiHs.createStokKartiViewHizliSatis(true)) {
        qWarning().noquote() << "Hızlı satış görünümü yapılamadı; eski liste kullanılıyor.";
        co_return false;
    }
    // The columns the copy and the view share (CYPHCODE stays behind), copied row for row
    // inside the database: no row is read out of it.
    const auto tablo = getTableColumns();
    const auto gorunum = m_viewStokKartiHs.getTableColumns();
    if (!tablo || !gorunum || tablo->empty()) {
        qWarning().noquote() << "Hızlı satış listesi yazılamadı:"
                             << (!tablo ? tablo.error() : !gorunum ? gorunum.error() : QStringLiteral("no table"));
        co_return false;
    }
    std::string kolonlar;
    for (const std::string &k : *tablo)
        if (std::find(gorunum->begin(), gorunum->end(), k) != gorunum->end())
            kolonlar += (kolonlar.empty() ? "" : ", ") + QevSqlite::quoteName(k);
    const std::string hedef = QevSqlite::quoteName(tableName());
    std::string doldur = "INSERT INTO " + hedef + " (" + kolonlar + ") SELECT " + kolonlar + " FROM "
                         + QevSqlite::quoteName(m_viewStokKartiHs.tableName());
    if (QevAlan::sistemAyariAcik("SADECE_ANA_BIRIM_GELSIN"))
        doldur += " WHERE MAINUNIT = 1";
    std::string bosalt = "DELETE FROM " + hedef;
    // The copy's search index is made anew with it: the other connection's writes are
    // noted by no trigger of this one.
    std::vector<std::string> dizin;
    if (TrigramIndeksi::hazir(TrigramIndeksi::hizliSatis()))
        dizin = TrigramIndeksi::yenidenKurBetigi(TrigramIndeksi::hizliSatis());

    DbStatus yazildi;
    sqlite3 *ana = QevSqlite::handle();
    if (ana && sqlite3_get_autocommit(ana) == 0) {
        // Inside a transaction of the caller the copy belongs to it: made here, as a part of it.
        QevSqlite::Transaction islem;
        yazildi = islem.ok() ? QevSqlite::exec(bosalt) : DbStatus::failure(islem.error());
        if (yazildi)
            yazildi = QevSqlite::exec(doldur);
        for (const std::string &sql : dizin)
            if (yazildi)
                yazildi = QevSqlite::exec(sql);
        if (yazildi)
            yazildi = islem.commit();
    } else {
        SqliteAccess *erisim = &Platform::get<SqliteAccess>();
        QFuture<DbStatus> is = QtConcurrent::run(hizliSatisKopyasiniYaz, erisim, QevSqlite::databasePath(),
                                                 std::move(bosalt), std::move(doldur), std::move(dizin));
        yazildi = co_await is;
    }
    if (!yazildi) {
        qWarning().noquote() << "Hızlı satış listesi yazılamadı; eski liste kullanılıyor:" << yazildi.error();
        co_return false;
    }
    co_return true;
}
