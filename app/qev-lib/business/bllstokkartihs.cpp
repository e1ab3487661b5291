#include "bllstokkartihs.h"

#include "classes/qevalan.h"
#include "classes/static.h"

#include <QDateTime>
#include <QDebug>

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

QCoro::Task<bool> BllStokKartiHs::kopyala()
{
    const DbStatus silindi = deleteAll();
    if (!silindi) {
        qWarning().noquote() << "Hızlı satış listesi silinemedi:" << silindi.error();
        co_return false;
    }
    if (!co_await m_viewStokKartiHs.createStokKartiViewHizliSatis(true))
        co_return false;

    DbResult<Rows> rows = QevAlan::sistemAyariAcik("SADECE_ANA_BIRIM_GELSIN")
                              ? m_viewStokKartiHs.getAll({.entity = Json{{"MAINUNIT", 1}}, .takeDahil = false})
                              : m_viewStokKartiHs.getAll({.takeDahil = false});
    if (!rows) {
        qWarning().noquote() << "Hızlı satış görünümü okunamadı:" << rows.error();
        co_return false;
    }
    // The bulk insert keeps only the table's columns, so CYPHCODE stays behind.
    const DbStatus yazildi = bulkInsert(*rows);
    if (!yazildi) {
        qWarning().noquote() << "Hızlı satış listesi yazılamadı:" << yazildi.error();
        co_return false;
    }
    co_return true;
}
